// Where each DOSBox build keeps the user's own configuration, on each host
// system, and which of those files this system has.
#ifndef MKLAUNCH_DOSBOX_DOSBOX_PLACES_H
#define MKLAUNCH_DOSBOX_DOSBOX_PLACES_H

#include <stddef.h>

#include "dosbox/dosbox_config.h"
#include "host/host.h"

namespace mklaunch {

struct DosboxPlace {
    HostSystem system;
    Dosbox dosbox;
    UserFolder base;
    // Below base; a '*' stands for a version, the highest present taken
    // ("dosbox-x-*.conf").
    const char* path;
};

// Each DOSBox's own file on each system, as each documents it.
constexpr DosboxPlace kDosboxPlaces[] = {
    {HostSystem::kLinux, Dosbox::k074, UserFolder::kHome, ".dosbox/dosbox-0.74-3.conf"},
    {HostSystem::kLinux, Dosbox::kStaging, UserFolder::kConfigHome, "dosbox/dosbox-staging.conf"},
    {HostSystem::kLinux, Dosbox::kStaging, UserFolder::kHome,
     ".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf"},
    {HostSystem::kLinux, Dosbox::kX, UserFolder::kHome, ".config/dosbox-x/dosbox-x-*.conf"},
    {HostSystem::kLinux, Dosbox::kX, UserFolder::kHome, ".dosbox/dosbox-x-*.conf"},
    {HostSystem::kWindows, Dosbox::k074, UserFolder::kLocalAppData, "DOSBox/dosbox-0.74-3.conf"},
    {HostSystem::kWindows, Dosbox::kStaging, UserFolder::kLocalAppData,
     "DOSBox/dosbox-staging.conf"},
    {HostSystem::kWindows, Dosbox::kX, UserFolder::kLocalAppData, "DOSBox-X/dosbox-x-*.conf"},
    {HostSystem::kMacOs, Dosbox::k074, UserFolder::kHome,
     "Library/Preferences/DOSBox 0.74-3 Preferences"},
    {HostSystem::kMacOs, Dosbox::kStaging, UserFolder::kHome,
     "Library/Preferences/DOSBox/dosbox-staging.conf"},
    {HostSystem::kMacOs, Dosbox::kX, UserFolder::kHome,
     "Library/Preferences/DOSBox-X/dosbox-x-*.conf"},
};

// What a DOSBox is called in messages.
const char* dosbox_name(Dosbox dosbox);

// The DOSBox that --dosbox's value names; false for none.
bool dosbox_named(const char* option, Dosbox& dosbox);

// The file of place on this system into out: below its base, with the
// highest version present for a '*'. False when its base is not known
// (no home folder) or no versioned file is present; out then holds the
// place as a pattern, for a message.
bool resolve_place(const DosboxPlace& place, HostPath& out);

}  // namespace mklaunch

#endif

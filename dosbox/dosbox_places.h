// Where each DOSBox build keeps the user's own configuration, on each host
// system, and which of those files this system has.
#ifndef MKLAUNCH_DOSBOX_DOSBOX_PLACES_H
#define MKLAUNCH_DOSBOX_DOSBOX_PLACES_H

#include <stddef.h>

#include "dosbox/dosbox_config.h"
#include "host/host.h"
#include "host/text.h"

namespace mklaunch {

struct DosboxPlace {
    HostSystem system;
    Dosbox dosbox;
    // What --dosbox names this install by: "staging" for Staging's own,
    // "staging-flatpak" for its Flatpak's.
    const char* choice;
    // Whether the build reads this file only where its places before it on
    // this system hold none: DOSBox-X reads dosbox-x.conf, then its
    // versioned file, and only older builds ~/.dosbox.
    bool only_without_the_ones_before;
    UserFolder base;
    // Below base; a '*' stands for a version, the highest present taken
    // ("dosbox-x-*.conf").
    const char* path;
};

// Each DOSBox's own file on each system, as each reads it.
constexpr DosboxPlace kDosboxPlaces[] = {
    {HostSystem::kLinux, Dosbox::k074, "0.74", false, UserFolder::kHome,
     ".dosbox/dosbox-0.74-3.conf"},
    {HostSystem::kLinux, Dosbox::kStaging, "staging", false, UserFolder::kConfigHome,
     "dosbox/dosbox-staging.conf"},
    {HostSystem::kLinux, Dosbox::kStaging, "staging-flatpak", false, UserFolder::kHome,
     ".var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf"},
    {HostSystem::kLinux, Dosbox::kX, "x", false, UserFolder::kConfigHome, "dosbox-x/dosbox-x.conf"},
    {HostSystem::kLinux, Dosbox::kX, "x", true, UserFolder::kConfigHome,
     "dosbox-x/dosbox-x-*.conf"},
    {HostSystem::kLinux, Dosbox::kX, "x", true, UserFolder::kHome, ".dosbox/dosbox-x-*.conf"},
    {HostSystem::kWindows, Dosbox::k074, "0.74", false, UserFolder::kLocalAppData,
     "DOSBox/dosbox-0.74-3.conf"},
    {HostSystem::kWindows, Dosbox::kStaging, "staging", false, UserFolder::kLocalAppData,
     "DOSBox/dosbox-staging.conf"},
    {HostSystem::kWindows, Dosbox::kX, "x", false, UserFolder::kLocalAppData,
     "DOSBox-X/dosbox-x.conf"},
    {HostSystem::kWindows, Dosbox::kX, "x", true, UserFolder::kLocalAppData,
     "DOSBox-X/dosbox-x-*.conf"},
    {HostSystem::kMacOs, Dosbox::k074, "0.74", false, UserFolder::kHome,
     "Library/Preferences/DOSBox 0.74-3 Preferences"},
    {HostSystem::kMacOs, Dosbox::kStaging, "staging", false, UserFolder::kHome,
     "Library/Preferences/DOSBox/dosbox-staging.conf"},
    {HostSystem::kMacOs, Dosbox::kX, "x", false, UserFolder::kHome,
     "Library/Preferences/DOSBox-X * Preferences"},
};

// What a DOSBox is called in messages.
const char* dosbox_name(Dosbox dosbox);

// The DOSBox that --dosbox's value names: a place's choice ("0.74",
// "staging-flatpak") or the build's own name ("0.74-3"); false for none.
bool dosbox_named(const char* option, Dosbox& dosbox);

// Whether --dosbox's value chooses place.
bool chooses(const char* option, const DosboxPlace& place);

// The file of place on this system into out: below its base, with the
// highest version present for a '*'. False when its base is not known
// (no home folder) or no versioned file is present; out then holds the
// place as a pattern, for a message.
bool resolve_place(const DosboxPlace& place, HostPath& out);

// The file of each version of place, one with a '*' in its path, that is
// on this system, into paths, each after the one before and its NUL; how
// many there are.
size_t version_files(const DosboxPlace& place, Text& paths);

}  // namespace mklaunch

#endif

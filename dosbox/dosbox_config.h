// The drives a DOSBox configuration file mounts: the MOUNT and IMGMOUNT
// lines of its [autoexec] section, which DOSBox runs at start.
#ifndef MKLAUNCH_DOSBOX_DOSBOX_CONFIG_H
#define MKLAUNCH_DOSBOX_DOSBOX_CONFIG_H

#include <stddef.h>

#include <string_view>

#include "dosbox/dosbox_drives.h"
#include "dosbox/dosbox_rules.h"
#include "dosbox/warnings.h"
#include "host/text.h"

namespace mklaunch {

// Applies the [autoexec] lines of text, the content of file, to drives in
// order, as the given DOSBox runs them (its rules: dosbox/dosbox_rules.h):
// "mount X DIR [options]", "mount -u X", "imgmount X IMAGE [options]", the
// command also as "mount.com" or from Z:, in any case and with or without
// a leading '@'. Every other line is skipped. A line DOSBox refuses (a
// folder or image that is not there, $HOME, an option it does not take
// before the drive, an overlay without a drive below it) mounts nothing,
// so that a later MOUNT of that letter counts, as in DOSBox; where it
// names a folder the run cannot use (a relative one, Z:, an overlay, a
// '%' DOSBox expands) the drive is unusable, with the reason. A second
// MOUNT of a drive is ignored, as DOSBox ignores it, with a warning, as is
// a byte order mark that hides [autoexec]; each goes to warnings. False,
// with the reason in problem, at a MOUNT or IMGMOUNT line with a word too
// long to hold whole: a cut folder would be another one.
bool apply_dosbox_config(std::string_view text, const char* file, DosboxDrives& drives,
                         Text& problem, const Warnings& warnings, Dosbox dosbox = Dosbox::k074);

// The largest configuration file read. DOSBox's own files are a few
// kilobytes; this is room to spare.
constexpr size_t kConfigSizeLimit = size_t{1} << 20;

// What read_dosbox_config made of a file.
enum class ConfigRead { kApplied, kMissing, kRefused };

// Reads file and applies it. Only a regular file is read, and the system's
// empty device (/dev/null) as an empty one; anything else (a FIFO, a
// device, a folder) is refused without waiting on it. kMissing where it is
// not there, or kRefused where it cannot be read or applied, with the
// reason in problem. Where identity is given, it is set to the identity of
// the file read (not known for the empty device).
ConfigRead read_dosbox_config(const char* file, DosboxDrives& drives, Text& problem,
                              const Warnings& warnings, Dosbox dosbox = Dosbox::k074,
                              FileIdentity* identity = nullptr);

// The same, for a file that may well not be there, such as each DOSBox
// build's own: kMissing then leaves problem as it was, and the system's
// reason, which the caller would pass over, is not looked up.
ConfigRead read_dosbox_config_if_there(const char* file, DosboxDrives& drives, Text& problem,
                                       const Warnings& warnings, Dosbox dosbox,
                                       FileIdentity* identity = nullptr);

}  // namespace mklaunch

#endif

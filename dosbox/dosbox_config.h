// The drives a DOSBox configuration file mounts: the MOUNT and IMGMOUNT
// lines of its [autoexec] section, which DOSBox runs at start.
#ifndef MKLAUNCH_DOSBOX_DOSBOX_CONFIG_H
#define MKLAUNCH_DOSBOX_DOSBOX_CONFIG_H

#include <stddef.h>

#include <string_view>

#include "dosbox/dosbox_drives.h"
#include "dosbox/warnings.h"
#include "host/text.h"

namespace mklaunch {

// The DOSBox builds whose reading of a line differs: DOSBox Staging has
// overlays, which 0.74-3 does not.
enum class Dosbox { k074, kStaging, kX };

// Applies the [autoexec] lines of text, the content of file, to drives in
// order, as the given DOSBox would run them: "mount X DIR [options]",
// "mount -u X", "imgmount X IMAGE [options]", the command also as
// "mount.com", "z:\mount" or "z:\mount.com", in any case and with or
// without a leading '@'; words split at blanks only. Every other line is
// skipped. A line DOSBox would refuse (a folder that is not there, $HOME,
// Z:, an overlay in 0.74-3) makes its drive unusable, with the reason, and
// a later MOUNT of that letter counts, as in DOSBox; so does a relative
// folder, which DOSBox mounts from wherever it starts. A second MOUNT of a
// drive is ignored, as DOSBox ignores it, with a warning, as is a byte
// order mark that hides [autoexec]; each goes to warnings. False, with the
// reason in problem, at a MOUNT or IMGMOUNT line with a word too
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
// device, a folder) is refused without waiting on it. kMissing, or
// kRefused with the reason in problem, when it cannot be read or applied.
ConfigRead read_dosbox_config(const char* file, DosboxDrives& drives, Text& problem,
                              const Warnings& warnings, Dosbox dosbox = Dosbox::k074);

}  // namespace mklaunch

#endif

// The drives a DOSBox configuration file mounts: the MOUNT and IMGMOUNT
// lines of its [autoexec] section, which DOSBox runs at start.
#ifndef MKLAUNCH_PLATFORM_POSIX_DOSBOX_CONFIG_H
#define MKLAUNCH_PLATFORM_POSIX_DOSBOX_CONFIG_H

#include <string_view>

#include "platform/posix/dosbox_drives.h"
#include "platform/posix/message.h"

namespace mklaunch {

// The configuration that Debian's DOSBox 0.74-3 reads when it is given
// none and finds no dosbox.conf where it starts, below the home folder.
constexpr char kDefaultDosboxConfig[] = "/.dosbox/dosbox-0.74-3.conf";

// Applies the [autoexec] lines of text, the content of file, to drives in
// order, as DOSBox would run them: "mount X DIR [options]", "mount -u X",
// "imgmount X IMAGE [options]" in any case and with or without a leading
// '@'. Every other line is skipped. A folder that is not there is left
// unmounted, as DOSBox leaves it, with a warning on standard error. False,
// with the reason in problem, at a MOUNT or IMGMOUNT line with a word too
// long to hold whole: a cut folder would be another one.
bool apply_dosbox_config(std::string_view text, const char* file, DosboxDrives& drives,
                         Message& problem);

// Reads file and applies it. Only a regular file is read, and /dev/null as
// an empty one; anything else (a FIFO, a device, a folder) is refused
// without waiting on it. False, with the reason in problem, when it cannot
// be read or applied; errno is then ENOENT for a file that is not there.
bool read_dosbox_config(const char* file, DosboxDrives& drives, Message& problem);

}  // namespace mklaunch

#endif

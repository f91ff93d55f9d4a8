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
// unmounted, as DOSBox leaves it, with a warning on standard error.
void apply_dosbox_config(std::string_view text, const char* file, DosboxDrives& drives);

// Reads file and applies it. False, with the reason in problem, when it
// cannot be read; errno is then the system's error.
bool read_dosbox_config(const char* file, DosboxDrives& drives, Message& problem);

}  // namespace mklaunch

#endif

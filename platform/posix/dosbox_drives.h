// The host's folders as DOSBox shows them: each mounted folder a drive,
// and each name below it under its DOS 8.3 form.
#ifndef MKLAUNCH_PLATFORM_POSIX_DOSBOX_DRIVES_H
#define MKLAUNCH_PLATFORM_POSIX_DOSBOX_DRIVES_H

#include <limits.h>
#include <stddef.h>

#include "platform/posix/message.h"

namespace mklaunch {

// A place in DOS: a drive and the names below its root, '\' separated and
// without a leading '\' ("MENU\SUB", empty at the root).
struct DosPlace {
    char drive = '\0';
    char path[PATH_MAX] = {};
};

// Whether name is one that DOSBox shows as it is, a DOS 8.3 name: one to
// eight characters, then optionally a dot and one to three more, none of
// them a blank, a control character or one of " * + , . / : ; < = > ? [ \ ] |.
// Case does not matter.
bool is_dos_name(const char* name, size_t length);

// The physical form of path (absolute, or relative to the working
// directory) in out: its existing part with every symbolic link resolved,
// and the rest, which need not exist, with "." and ".." applied to it.
bool physical_path(const char* path, char (&out)[PATH_MAX], Message& problem);

class DosboxDrives {
public:
    // Makes the host folder dir drive letter, as DOSBox's "mount" does; a
    // leading "~" is the home folder, as there. False when dir is no folder.
    bool mount(char letter, const char* dir, Message& problem);

    // Without any mount, the root is drive C:.
    void mount_root_as_c();

    // Where host_path (absolute and physical) lies in DOS: below the deepest
    // mount that holds it, every name a DOS 8.3 name.
    bool locate(const char* host_path, DosPlace& place, Message& problem) const;

    [[nodiscard]] bool empty() const { return count_ == 0; }

private:
    struct Mount {
        char letter;
        char dir[PATH_MAX];
        size_t length;  // of dir, 0 for the root
    };
    static constexpr size_t kMaxMounts = 26;
    Mount mounts_[kMaxMounts] = {};
    size_t count_ = 0;
};

}  // namespace mklaunch

#endif

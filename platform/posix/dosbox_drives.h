// The host's folders as DOSBox shows them: each mounted folder a drive,
// and each name below it under its DOS 8.3 form.
#ifndef MKLAUNCH_PLATFORM_POSIX_DOSBOX_DRIVES_H
#define MKLAUNCH_PLATFORM_POSIX_DOSBOX_DRIVES_H

#include <limits.h>
#include <stddef.h>

#include "platform/posix/message.h"
#include "platform/posix/options.h"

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

// Sets problem to why a name that is not a DOS 8.3 name cannot be used.
void refuse_long_name(const char* name, size_t length, Message& problem);

// The physical form of path (absolute, or relative to the working
// directory) in out: its existing part with every symbolic link resolved,
// and the rest, which need not exist, with "." and ".." applied to it.
bool physical_path(const char* path, char (&out)[PATH_MAX], Message& problem);

// Where a drive was named: a line of a DOSBox configuration file, or -m.
struct MountSource {
    const char* file = nullptr;  // null for -m
    size_t line = 0;
};

// Says where a drive was named: "FILE:LINE" or "-m".
Message& add_source(Message& message, const MountSource& source);

class DosboxDrives {
public:
    enum class Kind {
        kNone,      // not mounted
        kFolder,    // a host folder
        kImage,     // a disk image: known to DOSBox, but no host folder
        kRelative,  // a folder relative to wherever DOSBox starts, which is unknown
    };

    struct Drive {
        Kind kind = Kind::kNone;
        char dir[PATH_MAX] = {};  // the physical folder, or a relative one as written
        size_t length = 0;        // of a folder, 0 for the root
        MountSource source;
    };

    // Makes the host folder dir drive letter, as DOSBox's "mount" does, in
    // place of whatever that drive was; a leading "~" is the home folder,
    // as there. False when dir is no folder.
    bool mount(char letter, const char* dir, const MountSource& source, Message& problem);

    // Records a drive that DOSBox has but that no host folder holds.
    void mount_image(char letter, const MountSource& source);

    // Records a drive whose folder is relative to where DOSBox starts; a
    // run that still has it is refused.
    void mount_relative(char letter, const char* dir, const MountSource& source);

    void unmount(char letter);

    // The drive of a letter, either case; null for a character that is not
    // a letter.
    [[nodiscard]] const Drive* drive(char letter) const;

    // Where host_path (absolute and physical) lies in DOS: below the deepest
    // mount that holds it, every name a DOS 8.3 name.
    bool locate(const char* host_path, DosPlace& place, Message& problem) const;

    // True when no drive is mounted at all.
    [[nodiscard]] bool empty() const;

private:
    Drive drives_[kDriveCount];
};

}  // namespace mklaunch

#endif

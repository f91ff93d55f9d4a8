// The host's folders as DOSBox shows them: each mounted folder a drive,
// and each name below it under its DOS 8.3 form.
#ifndef MKLAUNCH_DOSBOX_DOSBOX_DRIVES_H
#define MKLAUNCH_DOSBOX_DOSBOX_DRIVES_H

#include <stddef.h>
#include <stdint.h>

#include "dosbox/dos_names.h"
#include "host/host.h"
#include "host/text.h"
#include "launcher/script.h"
#include "pathsplit/dos_limits.h"

namespace mklaunch {

// A place in DOS: a drive and the names below its root, '\' separated and
// without a leading '\' ("MENU\SUB", empty at the root). The path is text
// that grows as it needs: a place DOS holds is short, and its record then
// small.
struct DosPlace {
    char drive = '\0';
    Text path;
};

// Where a drive was named: a line of a DOSBox configuration file, or -m.
struct MountSource {
    const char* file = nullptr;  // null for -m
    size_t line = 0;
};

// Says where a drive was named: "FILE:LINE" or "-m".
Text& add_source(Text& message, const MountSource& source);

class DosboxDrives {
public:
    enum class Kind {
        kNone,      // not mounted
        kFolder,    // a host folder
        kImage,     // a disk image: known to DOSBox, but no host folder
        kUnusable,  // named by a line the run cannot follow; reason says why
    };

    // The small fields come first, and the folders after them, so that a
    // mounted drive touches as few pages as its folders' lengths allow.
    struct Drive {
        Kind kind = Kind::kNone;
        size_t length = 0;          // folder's (folder_length)
        size_t written_length = 0;  // written's
        // A mounted folder as written is folder itself, and written is not
        // filled.
        bool written_is_folder = false;
        MountSource source;
        bool mount_failed = false;
        bool in_dosbox = false;  // an unusable drive that DOSBox mounts all the same
        bool cd_rom = false;     // a folder mounted as a CD-ROM drive
        // A folder drive with an overlay: DOSBox shows the overlay folder's
        // files over the folder's own, and writes DOS's files there.
        bool overlaid = false;
        size_t overlay_length = 0;
        MountSource overlay_source;
        // Why an unusable drive cannot be used: one of the program's
        // reasons, or for a folder that could not be mounted (mount_failed)
        // the system's, with that folder in folder.
        char reason[200] = {};
        // A mounted folder in its physical form.
        char folder[kHostPathMax] = {};
        // The folder as it was written: for a mounted one, made absolute
        // with its links kept, unless written_is_folder; for an unusable
        // one, as its line or -m gave it.
        char written[kHostPathMax] = {};
        // The overlay folder in its physical form, where overlaid.
        char overlay[kHostPathMax] = {};

        // A mounted folder as it was written: written, or folder itself.
        [[nodiscard]] const char* written_form() const {
            return written_is_folder ? folder : written;
        }
    };

    // Makes the host folder dir drive letter, as DOSBox's "mount" does, in
    // place of whatever that drive was; a leading "~" or "~user" is that
    // home folder, as there. False when dir is no folder: the drive is then
    // unusable, and add_reason() tells why.
    bool mount(char letter, const char* dir, const MountSource& source);

    // Lays the host folder dir over the folder drive letter, as DOSBox's
    // "mount x DIR -t overlay" does. False when dir is no folder, with the
    // reason in reason; the drive is then left as it was.
    bool overlay(char letter, const char* dir, const MountSource& source, const char*& reason);

    // Records a drive that DOSBox has but that no host folder holds.
    void mount_image(char letter, const MountSource& source);

    // Records a drive that the run cannot use, with the folder as written
    // and the reason; in_dosbox says whether DOSBox mounts it all the same
    // (a relative folder), so that a later MOUNT of that letter is ignored
    // as DOSBox ignores it, or mounts nothing (a missing folder), so that a
    // later one counts.
    void mount_unusable(char letter, const char* dir, const MountSource& source, const char* reason,
                        bool in_dosbox);

    void unmount(char letter);

    // Whether a CD-ROM drive of letter would join the CD-ROM drives there
    // are, whose letters must follow each other: none yet, or the letter
    // just before the first or just after the last.
    [[nodiscard]] bool joins_the_cd_roms(char letter) const;
    void make_cd_rom(char letter);

    // Unmounts every drive, touching only those that were mounted.
    void clear();

    // The drive of a letter, either case; null for a character that is not
    // a letter.
    [[nodiscard]] const Drive* drive(char letter) const;

    // Whether the drive of a letter, either case, is mounted at all, usable
    // or not: told without looking at the drive's own record, which a
    // drive not mounted leaves untouched.
    [[nodiscard]] bool is_mounted(char letter) const;

    // Where host_path (absolute, in the one form) lies in DOS: below the
    // deepest usable mount that holds it, by its folder as written, its
    // physical form or its overlay's, every name one that check_dos_name
    // takes.
    // Where it lies in none, problem says so of host_path, after subject
    // and with hint where given.
    bool locate(const char* host_path, DosPlace& place, Text& problem, const char* subject = "",
                const char* hint = "") const;

    // Whether host_path (absolute) lies below a usable mount's folder, as
    // written or physical, or its overlay's, whatever its names.
    [[nodiscard]] bool holds(const char* host_path) const;

    // Adds to problem each unusable drive with its reason, for a refusal
    // that a usable one might have avoided.
    void add_unusable(Text& problem) const;

    // Whether other has the same drives: the same letters, each of the
    // same kind with the same folder.
    [[nodiscard]] bool same_as(const DosboxDrives& other) const;

    // True when no drive is mounted at all, usable or not.
    [[nodiscard]] bool empty() const;

private:
    // Whether drive i (0 for A:) is mounted at all.
    [[nodiscard]] bool in_use(size_t i) const { return ((in_use_ >> i) & 1U) != 0; }

    // The drive of letter, made kind with its small fields reset; its
    // folders are left for the caller to fill.
    Drive& reset_drive(char letter, Kind kind, const MountSource& source);

    // Drive i's record. C:, which nearly every configuration mounts, and
    // often alone, has the first, just after in_use_: a run with C: alone
    // then touches a page of the drives, not two.
    [[nodiscard]] static constexpr size_t slot(size_t i) {
        return (i + kDriveCount - drive_number('C')) % kDriveCount;
    }
    Drive& record(size_t i) { return drives_[slot(i)]; }
    [[nodiscard]] const Drive& record(size_t i) const { return drives_[slot(i)]; }

    // Each drive is large, for its folders: the loops over the drives go by
    // in_use_, so that they touch only the mounted ones.
    uint32_t in_use_ = 0;  // bit i for drive i
    Drive drives_[kDriveCount];
};

// Says why an unusable drive cannot be used.
Text& add_reason(Text& message, char letter, const DosboxDrives::Drive& drive);

}  // namespace mklaunch

#endif

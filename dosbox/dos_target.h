// The target as DOSBox will find it: a host file turned into its DOS path,
// or a typed DOS path checked against the drives before it is written.
#ifndef MKLAUNCH_DOSBOX_DOS_TARGET_H
#define MKLAUNCH_DOSBOX_DOS_TARGET_H

#include <stddef.h>

#include "dosbox/dosbox_drives.h"
#include "dosbox/listing.h"
#include "host/host.h"
#include "host/text.h"

namespace mklaunch {

// What the working directory's walk leaves for the target's, where the
// target lies on the same drive and begins with the same folders: the
// folder those reach, and where the walks part there, the target's next
// name, found in the listing that found the working directory's. Each
// folder the two share is then listed once.
struct SharedWalk {
    // The small fields first, the paths after them, so that a walk writes
    // as few pages of the record as its names' lengths allow.
    bool valid = false;
    size_t names = 0;    // the target's folders walked already
    bool whole = false;  // all of the working directory's among them
    bool looked_ahead = false;
    CaseMatches next;      // the target's next name in folder, where looked_ahead
    HostPath folder = "";  // where they lead
};

// Where the working directory is as DOSBox shows it: its logical path (as
// the shell's cd left it, links inside a mount followed as DOSBox follows
// them), else its physical one, below a usable drive. False, with the
// reason in problem, when it lies on none, is deeper than DOS holds, or
// passes through a name that DOSBox would not open as it is (not an 8.3
// name, a device's, one another name there equals but for case).
bool locate_working_directory(const DosboxDrives& drives, DosPlace& here, Text& problem);

// The same, walking the typed DOS path target's folders as far as they are
// the working directory's, into shared.
bool locate_working_directory(const DosboxDrives& drives, const char* target, DosPlace& here,
                              SharedWalk& shared, Text& problem);

// The DOS path of the host file file into dos_path: as DOSBox sees the path
// as given, through links inside a mount, or where that is outside every
// mount, its resolved path. False, with the reason in problem, when it lies
// outside the drives, passes through a name that DOSBox shows under
// another, is a folder, or would not fit a DOS path.
bool dos_path_of(const DosboxDrives& drives, const char* file, Text& dos_path, Text& problem);

// Whether a typed DOS path names what DOSBox would find under that name
// from here: every name an 8.3 name (or "." or ".."), nothing that the
// split would cut, a drive that is mounted and usable, no device's name, no
// name that another in its folder equals but for case, and no host path
// typed where a DOS path belongs. False, with the reason in problem, when
// not. A folder that is not there (or a file where a folder should be) is
// only a warning, left in warning for the run to give once the script is
// written: it may be a slip, or come later.
bool check_typed_path(const DosboxDrives& drives, const DosPlace& here, const char* path,
                      Text& problem, Text& warning);

// The same, taking up the walk where the working directory's left it.
bool check_typed_path(const DosboxDrives& drives, const DosPlace& here, const SharedWalk& shared,
                      const char* path, Text& problem, Text& warning);

}  // namespace mklaunch

#endif

// The target as DOSBox will find it: a host file turned into its DOS path,
// or a typed DOS path checked against the drives before it is written.
#ifndef MKLAUNCH_PLATFORM_POSIX_DOS_TARGET_H
#define MKLAUNCH_PLATFORM_POSIX_DOS_TARGET_H

#include "platform/posix/dosbox_drives.h"
#include "platform/posix/message.h"

namespace mklaunch {

// The DOS path of the host file file into dos_path. False, with the reason
// in problem, when it lies outside the drives, passes through a name that
// DOSBox shows under another, is a folder, or would not fit a DOS path.
bool dos_path_of(const DosboxDrives& drives, const char* file, Message& dos_path, Message& problem);

// Whether a typed DOS path names what DOSBox would find under that name
// from here: every name an 8.3 name (or "." or ".."), nothing that the
// split would cut, a drive that is mounted, and no host file typed where a
// DOS path belongs. False, with the reason in problem, when not. A folder
// that is not there is only a warning, left in warning for the run to give
// once the script is written: it may be a slip, or come later.
bool check_typed_path(const DosboxDrives& drives, const DosPlace& here, const char* path,
                      Message& problem, Message& warning);

}  // namespace mklaunch

#endif

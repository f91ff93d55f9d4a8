// The kind of file a POSIX mode tells, as a status or a listing gives it.
#ifndef MKLAUNCH_HOST_POSIX_FILE_KIND_H
#define MKLAUNCH_HOST_POSIX_FILE_KIND_H

#include <sys/stat.h>

#include "host/host.h"

namespace mklaunch {

inline FileKind kind_of_mode(mode_t mode) {
    if (S_ISDIR(mode)) return FileKind::kFolder;
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISCHR(mode)) return FileKind::kDevice;
    if (S_ISLNK(mode)) return FileKind::kLink;
    if (S_ISFIFO(mode)) return FileKind::kFifo;
    if (S_ISSOCK(mode)) return FileKind::kSocket;
    return FileKind::kBlockDevice;
}

}  // namespace mklaunch

#endif

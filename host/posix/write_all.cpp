/*
 * Drains the buffer through repeated write calls, leaving a failure's cause in errno.
 */
#include "host/posix/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace mklaunch {

bool write_all(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            // A zero return sets no errno, and retrying could loop forever.
            errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

}  // namespace mklaunch

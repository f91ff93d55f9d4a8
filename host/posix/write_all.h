// Writing a whole buffer to a descriptor, as every output of the program
// does: messages, the usage, the drive map and the script.
#ifndef MKLAUNCH_HOST_POSIX_WRITE_ALL_H
#define MKLAUNCH_HOST_POSIX_WRITE_ALL_H

#include <stddef.h>

namespace mklaunch {

// Writes all count bytes to fd, resuming after interruptions and partial
// writes. False when a write fails, with errno set (ENOSPC for a write that
// wrote nothing).
bool write_all(int fd, const char* bytes, size_t count);

}  // namespace mklaunch

#endif

// Home folders, as DOSBox and the shell take them for "~" and "~user".
#ifndef MKLAUNCH_PLATFORM_POSIX_HOME_H
#define MKLAUNCH_PLATFORM_POSIX_HOME_H

#include <stddef.h>

namespace mklaunch {

// The user's home folder: HOME where it is an absolute path, else the one
// the user database gives for the real user ID. A relative HOME ("." or
// "dos") would make the working folder the home, so that a file planted
// there could stand for the user's own DOSBox configuration. Null when
// neither gives an absolute path.
const char* home_folder();

// The home folder of the user whose name is the length bytes of name, from
// the user database; null when there is no such user or the home is not an
// absolute path.
const char* home_of_user(const char* name, size_t length);

}  // namespace mklaunch

#endif

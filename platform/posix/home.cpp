/*
 * Finds home folders through HOME and the user database, passing on only paths that start with
 * '/'.
 */
#include "platform/posix/home.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace mklaunch {
namespace {

const char* absolute_or_null(const char* path) {
    return path != nullptr && path[0] == '/' ? path : nullptr;
}

}  // namespace

const char* home_folder() {
    const char* home = absolute_or_null(std::getenv("HOME"));
    if (home != nullptr) return home;
    const passwd* user = getpwuid(getuid());
    return user != nullptr ? absolute_or_null(user->pw_dir) : nullptr;
}

const char* home_of_user(const char* name, size_t length) {
    char user_name[256];
    // A name too long for the buffer is refused, not cut: a cut one could match another user.
    if (length == 0 || length >= sizeof user_name) return nullptr;
    std::memcpy(user_name, name, length);
    user_name[length] = '\0';
    const passwd* user = getpwnam(user_name);
    return user != nullptr ? absolute_or_null(user->pw_dir) : nullptr;
}

}  // namespace mklaunch

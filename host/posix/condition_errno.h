// The errno value for each condition the program names.
#ifndef MKLAUNCH_HOST_POSIX_CONDITION_ERRNO_H
#define MKLAUNCH_HOST_POSIX_CONDITION_ERRNO_H

#include <cerrno>

#include "host/host.h"

namespace mklaunch {

// Turns a condition into an errno value, so that error_for's result can go through error_text and
// strerror like a failed call's own errno.
constexpr int errno_for(Condition condition) {
    switch (condition) {
        case Condition::kNameTooLong:
            return ENAMETOOLONG;
        case Condition::kNotAFolder:
            return ENOTDIR;
        case Condition::kIsAFolder:
            return EISDIR;
        case Condition::kDenied:
            return EACCES;
        // The system also gives EIO for failed input or output, so the number alone does not tell
        // the two apart.
        case Condition::kChanged:
            return EIO;
    }
    // A value that matches no case ends here, so the result is never 0, which callers take as no
    // error.
    return EINVAL;
}

}  // namespace mklaunch

#endif

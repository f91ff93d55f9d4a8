// Host paths put together name by name, in fixed buffers; these know
// nothing of the system, so that its own layer uses them too.
#ifndef MKLAUNCH_HOST_PATH_NAMES_H
#define MKLAUNCH_HOST_PATH_NAMES_H

#include <string_view>

#include "host/host.h"

namespace mklaunch {

// Copies text into out; false when it does not fit.
// text may lie in out.
bool copy_path(HostPath& out, std::string_view text);

// Appends "/" and name to path (no '/' after a root, which has its own);
// false when they do not fit.
bool append_name(HostPath& path, std::string_view name);

}  // namespace mklaunch

#endif

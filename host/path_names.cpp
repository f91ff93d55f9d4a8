#include "host/path_names.h"

#include <cstring>

namespace mklaunch {

bool copy_path(HostPath& out, std::string_view text) {
    if (text.size() >= sizeof out) return false;
    // text may be out itself: a folder's path given to open it as it is.
    std::memmove(out, text.data(), text.size());
    out[text.size()] = '\0';
    return true;
}

bool append_name(HostPath& path, std::string_view name) {
    size_t end = std::strlen(path);
    const bool at_root = end > 0 && path[end - 1] == '/';
    // Tested before any write, so a refusal leaves path unchanged; >= reserves the terminating
    // NUL.
    if (end + (at_root ? 0 : 1) + name.size() >= sizeof path) return false;
    if (!at_root) path[end++] = '/';
    std::memcpy(path + end, name.data(), name.size());
    path[end + name.size()] = '\0';
    return true;
}

}  // namespace mklaunch

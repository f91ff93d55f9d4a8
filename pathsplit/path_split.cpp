#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

// Copies [from, to) into dest, cut to the array's capacity less its NUL.
// The capacity, a constant, comes last: MKLAUNCH.COM pushes it as it is,
// and the pointers stay in the registers that hold them.
void copy_cut(char* dest, const char* from, const char* to, unsigned capacity) {
    for (unsigned room = capacity - 1; from < to && room > 0; --room) *dest++ = *from++;
    *dest = '\0';
}

template <unsigned capacity>
void copy_cut(char (&dest)[capacity], const char* from, const char* to) {
    copy_cut(dest, from, to, capacity);
}

// Whether [from, to) is "." or "..", which names a directory, never a file.
bool is_dot_directory(const char* from, const char* to) {
    // One or two characters, the first and the last a dot.
    return to > from && to - from <= 2 && from[0] == '.' && to[-1] == '.';
}

}  // namespace

// The path is looked at in place, through pointers into it: the drive is
// its first two characters when the second is a colon; the final component
// follows the last separator; the extension starts at the final
// component's last dot. A final component of "." or "..", or one that is
// that before its extension, belongs to the directory.
PathParts split_path(const char* path) {
    PathParts parts{};
    if (path == nullptr) return parts;
    while (*path == ' ') ++path;
    unsigned length = 0;
    while (length < kSplitPathLimit && path[length] != '\0') ++length;
    const char* const end = path + length;

    const char* dir = path;
    if (length >= 2 && path[1] == ':') {
        parts.drive[0] = path[0];
        parts.drive[1] = ':';
        dir += 2;
    }
    const char* final = end;
    while (final > dir && !is_path_separator(final[-1])) --final;

    const char* dir_end = end;  // a final component of "." or ".." is all directory
    if (!is_dot_directory(final, end)) {
        const char* dot = end;
        while (dot > final && dot[-1] != '.') --dot;
        const char* name_end = end;
        if (dot > final) {
            name_end = dot - 1;
            copy_cut(parts.ext, name_end, end);
        }
        if (is_dot_directory(final, name_end)) {
            dir_end = name_end;
        } else {
            dir_end = final;
            copy_cut(parts.name, final, name_end);
        }
    }
    copy_cut(parts.dir, dir, dir_end);
    return parts;
}

}  // namespace mklaunch

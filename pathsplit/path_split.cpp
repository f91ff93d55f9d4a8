#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

// Only this many characters of a path are looked at.
constexpr unsigned kWorkingLimit = 80;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Copies [from, to) into dest, cut to the array's capacity less its NUL.
void copy_cut(char* dest, unsigned capacity, const char* from, const char* to) {
    for (unsigned room = capacity - 1; from < to && room > 0; --room) *dest++ = *from++;
    *dest = '\0';
}

template <unsigned capacity>
void copy_cut(char (&dest)[capacity], const char* from, const char* to) {
    copy_cut(dest, capacity, from, to);
}

}  // namespace

PathParts split_path(const char* path) {
    PathParts parts{};
    if (path == nullptr) return parts;
    while (*path == ' ') ++path;

    // work[0] is the start marker; the path is copied from work[1], so the
    // character at position p of the path sits at work[p + 1].
    char work[1 + kWorkingLimit + 1];
    work[0] = '\0';
    unsigned end = 1;  // index of the NUL that ends the buffer as it now stands
    while (end <= kWorkingLimit && path[end - 1] != '\0') {
        work[end] = path[end - 1];
        ++end;
    }
    work[end] = '\0';

    // A colon marks a drive only as the path's second character.
    auto is_drive_colon = [&work](unsigned i) { return i == 2 && work[i] == ':'; };
    // Whether the dot at work[i] ends a final component of "." or "..".
    auto ends_dot_directory = [&](unsigned i) {
        unsigned before = i - 1;
        if (work[before] == '.') --before;
        return before == 0 || is_separator(work[before]) || is_drive_colon(before);
    };

    bool in_dir = false;
    bool ext_taken = false;
    unsigned i = end - 1;
    for (;; --i) {
        const char c = work[i];
        const bool at_start = i == 0 || is_drive_colon(i);
        if (at_start) {
            if (in_dir) {
                copy_cut(parts.dir, work + i + 1, work + end);
                break;
            }
            // Without a directory yet, the start acts as a separator below.
        } else if (c == '.' && !in_dir) {
            if (i == end - 1 && ends_dot_directory(i)) in_dir = true;
            if (in_dir || ext_taken) continue;
            copy_cut(parts.ext, work + i, work + end);
            work[i] = '\0';
            end = i;
            ext_taken = true;
            continue;
        } else if (!is_separator(c) || in_dir) {
            continue;
        }
        // The separator that ends the directory; it stays at the end of dir.
        in_dir = true;
        copy_cut(parts.name, work + i + 1, work + end);
        end = i + 1;
        work[end] = '\0';
        if (at_start) break;
    }

    if (is_drive_colon(i)) {
        parts.drive[0] = work[1];
        parts.drive[1] = ':';
    }
    return parts;
}

}  // namespace mklaunch

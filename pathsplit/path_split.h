// Splitting a DOS path into drive, directory, name and extension.
#ifndef MKLAUNCH_PATHSPLIT_PATH_SPLIT_H
#define MKLAUNCH_PATHSPLIT_PATH_SPLIT_H

#include "pathsplit/dos_limits.h"

namespace mklaunch {

// Only this many characters of a path, after its leading blanks, are
// looked at; the rest is ignored.
constexpr unsigned kSplitPathLimit = 80;

// The four components of a DOS path. Each is NUL-terminated and may be
// empty; a longer component is cut to the size of its array.
struct PathParts {
    char drive[3];  // "C:", or empty
    char dir[66];   // separators kept as typed, e.g. "\ART\"
    char name[9];   // final component without its extension
    char ext[5];    // extension with its leading dot, e.g. ".ANS"
};

// The longest directory the split keeps whole; a longer one is cut.
constexpr unsigned kSplitDirLimit = sizeof PathParts::dir - 1;

// Splits path as text; it touches no file system and never fails.
// A null path is the absent argument and splits like an empty one.
PathParts split_path(const char* path);

}  // namespace mklaunch

#endif

// Host paths in the one form the system layers give them (absolute,
// '/'-separated), taken apart and put together the same way for every
// system.
#ifndef MKLAUNCH_HOST_HOST_PATH_H
#define MKLAUNCH_HOST_HOST_PATH_H

#include <stddef.h>

#include <string_view>

#include "host/host.h"
#include "host/path_names.h"
#include "host/text.h"

namespace mklaunch {

// Drops the last name of path, which keeps its first kept bytes (its root,
// or a folder below which the caller stays).
void drop_name(HostPath& path, size_t kept);

// Where the name begins in a path, typed or in the one form: after its
// last separator.
size_t name_start(const char* path);

// Appends the '/'-separated names of rest to path, applying "." and ".."
// (which stays at the root); false when the result does not fit.
bool append_names(HostPath& path, std::string_view rest);

// The length of folder without the '/' its root ends in: 0 for "/", 2 for
// "C:/", so that folder_holds needs no case of its own for a root.
size_t folder_length(const char* folder);

// Whether the first length bytes of folder hold path: the same bytes (in
// any case, where the system ignores it), then a '/' or the end ("/dos"
// holds "/dos/ART" but not "/dosx").
bool folder_holds(const char* folder, size_t length, std::string_view path);

// The resolved form of a typed host path: its existing part with every
// link resolved, and the rest, which need not exist, with "." and ".."
// applied to it. False, with the reason in problem, when it cannot be
// resolved or does not fit.
bool physical_path(const char* typed, HostPath& out, Text& problem);

// dir with a leading "~" or "~user" replaced by that home folder, as DOSBox
// and shells take it, into expanded; dir itself when it has none. Null,
// with the reason in problem, when there is no such home or the result
// would be longer than a host path may be.
const char* expand_home(const char* dir, Text& expanded, const char*& problem);

// The logical form of a typed host path, as a shell shows it: made absolute from the working folder
// as the shell's cd left it, with "." and ".." applied to the names as written, links kept.
bool logical_path(const char* typed, HostPath& out, Text& problem);

}  // namespace mklaunch

#endif

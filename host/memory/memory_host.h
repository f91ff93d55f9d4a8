// The host operations held in memory, for the tests of the DOSBox model
// and the program's logic: a file system of folders, files, links and
// devices, a working folder, home folders and the standard streams, for
// either kind of system (POSIX, or Windows with drive letters and names
// that match in any case). Linked in place of a system's own layer.
#ifndef MKLAUNCH_HOST_MEMORY_MEMORY_HOST_H
#define MKLAUNCH_HOST_MEMORY_MEMORY_HOST_H

#include <string>

#include "host/host.h"

namespace mklaunch::memory_host {

// Starts again with a system of the given kind that holds its roots ("/",
// or "C:/") and nothing else: no home, the root the working folder.
void reset(HostSystem system = HostSystem::kLinux);

// Adds a folder, a file, a symbolic link to target (absolute, or relative
// to the link's folder) or another kind of file at path (in the one form),
// with the folders on its way.
void add_folder(const std::string& path);
void add_file(const std::string& path, const std::string& text);
void add_link(const std::string& path, const std::string& target);
void add_node(const std::string& path, FileKind kind);

// Whether a listing gives each name's kind, as most systems' listings do
// (so from a reset), or gives none, as some file systems' do.
void set_listing_tells_kinds(bool tells);

// How many times the folder (in the one form) has been listed.
size_t listings_of(const std::string& folder);

// What a file holds, or "(none)".
std::string file_text(const std::string& path);

// The working folder: as the shell's cd left it, and with its links
// resolved.
void set_working_folder(const std::string& logical, const std::string& physical);

// The file the program runs from (empty for none).
void set_program(const std::string& path);

// The user's home folder (empty for none), another user's, and one of the
// user's folders for programs' own files.
void set_home(const std::string& home);
void set_user_home(const std::string& user, const std::string& home);
void set_user_folder(UserFolder base, const std::string& folder);

// What the program wrote to standard output and standard error.
std::string standard_output();
std::string standard_error();

}  // namespace mklaunch::memory_host

#endif

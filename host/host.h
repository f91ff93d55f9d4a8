// What the host program asks of the system it runs on, in one form for
// every system: paths, files and folders, the user's folders and the
// standard streams. Each system's layer (host/posix/, host/windows/)
// implements these, and so does the in-memory one (host/memory/) the tests
// link; the DOSBox model and the program's logic reach the system only
// through them.
//
// A host path crosses this interface absolute, '/'-separated and in UTF-8:
// "/home/ann/dos" on POSIX, "C:/DOS" or "//server/share/dos" on Windows.
// Its root keeps its '/' ("/", "C:/"); no other folder ends in one.
#ifndef MKLAUNCH_HOST_HOST_H
#define MKLAUNCH_HOST_HOST_H

#include <stddef.h>
#include <stdint.h>

namespace mklaunch {

// The longest host path, in bytes, with its NUL.
constexpr size_t kHostPathMax = 4096;
using HostPath = char[kHostPathMax];

// The longest name in a folder, in bytes of UTF-8, with its NUL: 255
// bytes on POSIX, and on Windows 255 UTF-16 units, up to three bytes each.
constexpr size_t kHostNameMax = 3 * 255 + 1;

// The systems this program runs on, each with its own places for the
// files of the programs a user runs.
enum class HostSystem { kLinux, kWindows, kMacOs };

// The folders a system gives a user for programs' own files.
enum class UserFolder {
    kHome,          // the home folder
    kConfigHome,    // $XDG_CONFIG_HOME where absolute, else ~/.config
    kLocalAppData,  // Windows' local application data
};

enum class FileKind {
    kMissing,  // nothing there, or a folder on the way is none
    kFolder,
    kRegular,
    kDevice,  // a character device, such as /dev/null or NUL
    kLink,    // a symbolic link (or junction) that is not followed
    kFifo,    // a FIFO, or a named pipe
    kSocket,
    kBlockDevice,
};

// Conditions the program names in its own words, with the system's text.
enum class Condition { kNameTooLong, kNotAFolder, kIsAFolder, kDenied, kChanged };

enum class Stream { kOutput, kError };

// What tells one file from another on its system while it exists: its
// device and inode (POSIX), its volume and file index (Windows).
struct FileIdentity {
    uint64_t device = 0;
    uint64_t number = 0;

    [[nodiscard]] bool operator==(const FileIdentity& other) const {
        return device == other.device && number == other.number;
    }

    // Whether it is a file's: no system gives a file the zero identity.
    [[nodiscard]] bool known() const { return device != 0 || number != 0; }
};

struct FileStatus {
    FileKind kind = FileKind::kMissing;
    FileIdentity identity;
    uint64_t size = 0;
    // Nobody may write it: no write permission bit (POSIX), or the
    // read-only attribute (Windows).
    bool read_only = false;
    // The system's numbers for its owner and group, and its permission
    // bits (07777), where it has them.
    uint32_t owner = 0;
    uint32_t group = 0;
    uint32_t permissions = 0;
};

// An open folder, by the system's handle and its path in the one form,
// which open_folder() fills: it is not zero-filled before.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
struct Folder {
    intptr_t handle = -1;
    HostPath path;
    // Whether it is the working folder, for a host whose is_working_folder()
    // is asked more than once a folder and keeps its first answer (-1
    // before): it holds while the folder is open, as the run never leaves
    // its working folder.
    mutable int8_t working = -1;
};

// A file open to write, by the system's handle.
struct File {
    intptr_t handle = -1;
    bool is_standard_output = false;
};

// A file created in a folder, with its name there, and the first of an old
// file's attributes that it could not be given, with why.
struct NewFile {
    File file;
    char name[kHostNameMax] = "";
    FileIdentity identity;
    char not_kept[kHostNameMax] = "";
    int not_kept_error = 0;
    // create_in refused: the new file could not have the old one's owner,
    // or its access list as it is.
    bool owner_not_kept = false;
    bool access_not_kept = false;
};

namespace host {

// --- The system itself ---

HostSystem system();

// Whether names on this system match without regard to case ("art" opens
// ART), so that the program compares its paths so too.
bool ignores_case();

// Whether c separates the names of a path as the user types it ('/', and
// on Windows '\' too).
bool is_separator(char c);

// Whether name, one name of a path, names a stream of a file rather than
// a file of its own: on Windows, "X.BAT:stream".
bool names_a_stream(const char* name);

// How many bytes of path, in the one form or as typed, are its root ("/"
// 1, "C:/" or "C:\" 3, "//srv/share/" 12); 0 when it is not absolute.
size_t root_length(const char* path);

// The system's code for a condition, and the system's text for a code.
int error_for(Condition condition);
const char* error_text(int error);

// --- Paths and files ---

// The working folder into out: logical, as the shell's cd left it (links
// kept) where the system tells that apart, or with every link resolved.
bool working_folder(bool logical, HostPath& out, int& error);

// A host path as the user typed it (relative or absolute, in the system's
// own syntax) made absolute from the working folder, logical or resolved,
// in the one form; "." and ".." are left for the caller. False when it
// does not fit, or the working folder cannot be told.
bool absolute_path(const char* typed, bool logical, HostPath& out, int& error);

// An existing path with every link resolved, in the one form. False, with
// error set, when it cannot be; kind is then kMissing when it or a folder
// on its way is not there (or is no folder), else kRegular: something is
// there that cannot be resolved.
bool real_path(const char* path, HostPath& out, FileKind& kind, int& error);

// What is at path: following a final link, or not (kLink then).
FileKind kind_of(const char* path, bool follow_link);

// Whether identity is that of the file this program runs from; false
// where the system does not tell.
bool is_program_file(const FileIdentity& identity);

// Calls visit(context, name, listed) for each name in folder but "." and
// "..", until visit returns false: listed is the kind the listing gives the
// name itself (kLink for a link, wherever it leads), or kMissing where the
// listing does not tell. False, with error set, when the folder cannot be
// listed.
using FolderVisit = bool (*)(void* context, const char* name, FileKind listed);
bool list_folder(const char* folder, FolderVisit visit, void* context, int& error);

// Reads the regular file at path piece by piece into buffer, capacity
// bytes at most each time: after each read, take(context, size) is given
// the size bytes buffer then holds, and the reading stops where it
// returns false (the call still succeeds). A read may give fewer bytes
// than there are. False with kind set when it is no regular file (kMissing
// when it is not there), else with error set. The system's empty device
// (/dev/null, NUL) reads as an empty file. It is never waited on: a FIFO
// is refused, not opened. identity is the file's, taken from the file
// opened, where it is a regular one; for the empty device it is not known.
bool read_file(const char* path, char* buffer, size_t capacity,
               bool (*take)(void* context, size_t size), void* context, FileKind& kind,
               FileIdentity& identity, int& error);

// One of the user's folders for programs' own files, into out; false when
// the system has none, or none that is absolute, or it does not fit.
bool user_folder(UserFolder base, HostPath& out);

// The name of the user the system numbers owner; null when it has none.
const char* user_name(uint32_t owner);

// The user's home folder, for "~", and that of the user named by the
// length bytes of name, for "~user"; null, with why set, when there is
// none.
const char* home_folder(const char*& why);
const char* home_of_user(const char* name, size_t length, const char*& why);

// --- Standard streams ---

bool write_stream(Stream stream, const char* bytes, size_t count);

// Whether output names the file standard output already is ("/dev/stdout",
// the file it was redirected to), so that the script goes out through it.
bool names_standard_output(const char* output);

// --- Files written: a folder opened once, and new files in it ---

// Each call that fails sets error to why.

// Opens the folder at path, so that files are created, looked at, given
// their names and removed in it by their names alone. path may be
// folder.path itself, where the caller put it to be opened.
bool open_folder(const char* path, Folder& folder, int& error);
void close_folder(Folder& folder);

// Whether folder is the working folder itself, the one the process is in,
// whatever its path names by now.
bool is_working_folder(const Folder& folder);

// What is at name in folder, a final link not followed: status.kind is
// kMissing when nothing is there. False, with error set, when it cannot be
// told.
bool status_in(const Folder& folder, const char* name, FileStatus& status, int& error);

// Creates a file in folder that nothing else holds: with no name where the
// system can make one so (file.name is then empty), else under a new name
// that begins with prefix. It is given the owner, access and attributes of
// the file at like in folder where like is not null, which status_in()
// told as like_status (never access wider than that file's; the first it
// cannot be given is named in file.not_kept), else those of a file the
// user creates. Where the new file cannot have that file's owner, it is
// taken back and file.owner_not_kept set. Until the file is put in place
// or removed, a signal that ends the run removes it.
bool create_in(const Folder& folder, const char* prefix, const char* like,
               const FileStatus& like_status, NewFile& file, int& error);

// Gives a new file that has no name a new one in folder, beginning with
// prefix, once it is whole; a file that has a name keeps it.
bool name_in(const Folder& folder, const char* prefix, NewFile& file, int& error);

// Opens the character device at path to write in place.
bool open_device(const char* path, File& file, int& error);

// Standard output, to write as a file; closing it leaves it open.
File standard_output();

// Writes all count bytes, resuming a short or interrupted write.
bool write_file(const File& file, const char* bytes, size_t count, int& error);
bool close_file(File& file, int& error);

// Gives the file at from in folder the name to in one step, in place of
// the file there where replaces. Where the old file was first moved aside
// and could not then be removed, left_aside is set to the name it was
// left under, and error to why.
bool replace_in(const Folder& folder, const char* from, const char* to, bool replaces,
                const char*& left_aside, int& error);

// Removes name from folder, only while it is the file identity tells.
void remove_in(const Folder& folder, const char* name, const FileIdentity& identity);

}  // namespace host
}  // namespace mklaunch

#endif

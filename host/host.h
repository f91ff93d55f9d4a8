// What the host program asks of the system it runs on, in one form for
// every system. Each system's layer (host/posix/, host/windows/)
// implements these, and so does the in-memory one the tests link; the
// DOSBox model and the program's logic reach the system only through them.
//
// A host path crosses this interface absolute, '/'-separated and in UTF-8:
// "/home/ann/dos" on POSIX, "C:/DOS" or "//server/share/dos" on Windows.
// Its root keeps its '/' ("/", "C:/"); no other folder ends in one.
#ifndef MKLAUNCH_HOST_HOST_H
#define MKLAUNCH_HOST_HOST_H

#include <stddef.h>

namespace mklaunch {

// The longest host path, in bytes, with its NUL.
constexpr size_t kHostPathMax = 4096;
using HostPath = char[kHostPathMax];

// The longest name in a folder, in bytes of UTF-8, with its NUL: 255
// bytes on POSIX, and on Windows 255 UTF-16 units, up to three bytes each.
constexpr size_t kHostNameMax = 3 * 255 + 1;

// The systems whose DOSBox builds keep their files in places of their own.
enum class HostSystem { kLinux, kWindows, kMacOs };

// The folders below which DOSBox builds keep their own configuration.
enum class PlaceBase {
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
enum class Condition { kNameTooLong, kNotAFolder, kIsAFolder, kDenied, kChanged, kFull };

enum class Stream { kOutput, kError };

namespace host {

// --- The system itself ---

// The system this program runs on, for the places of DOSBox's files.
HostSystem system();

// Whether names on this system match without regard to case ("art" opens
// ART), so that the program compares its paths so too.
bool ignores_case();

// Whether c separates the names of a path as the user types it ('/', and
// on Windows '\' too).
bool is_separator(char c);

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

// Calls visit(context, name) for each name in folder but "." and "..",
// until visit returns false. False, with error set, when the folder cannot
// be listed.
bool list_folder(const char* folder, bool (*visit)(void* context, const char* name), void* context,
                 int& error);

// Reads the regular file path into buffer, at most capacity bytes; size is
// what it holds, capacity when there is more. False with kind set when it
// is no regular file (kMissing when it is not there), else with error set.
// The system's empty device (/dev/null, NUL) reads as an empty file. It is
// never waited on: a FIFO is refused, not opened.
bool read_file(const char* path, char* buffer, size_t capacity, size_t& size, FileKind& kind,
               int& error);

// The folder a place of DOSBox's files is below; null when the system has
// none, or none that is absolute.
const char* place_base(PlaceBase base);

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

// --- The script's file: one per run ---

// The script's path is absolute, in the one form; each call that fails
// sets error to why.

// Opens the device at path to write in place.
bool open_device(const char* path, int& error);

// Creates a new file beside path, under a name no DOS command processor
// runs, with the attributes and permissions of the old file at path where
// keep_old, else those of a new file.
bool create_beside(const char* path, bool keep_old, int& error);

// Sends the script's bytes to standard output.
void use_standard_output();

bool write_script(const char* bytes, size_t count, int& error);
bool close_script(int& error);

// Whether the new file, looked at again, is still the one created and
// holds length bytes. True for a device or standard output.
bool script_has_length(size_t length, int& error);

// Puts the new file in path's place in one step. Where the old script was
// moved aside and could not then be removed, left_aside is set to the name
// it was left under in path's folder, and error to why.
bool put_in_place(const char* path, int& error, const char*& left_aside);

// Removes the new file, only while its name still holds it.
void remove_new_file();

}  // namespace host
}  // namespace mklaunch

#endif

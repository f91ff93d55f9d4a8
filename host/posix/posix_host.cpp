// The host operations on Linux and other POSIX systems: paths are the
// system's own, '/'-separated from the root, and names match byte for
// byte.
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/path_names.h"
#include "host/posix/condition_errno.h"
#include "host/posix/folder_scan.h"
#include "host/posix/write_all.h"

namespace mklaunch::host {

HostSystem system() {
#ifdef __APPLE__
    return HostSystem::kMacOs;
#else
    return HostSystem::kLinux;
#endif
}

bool ignores_case() {
    return false;
}

bool is_separator(char c) {
    return c == '/';
}

size_t root_length(const char* path) {
    return path[0] == '/' ? 1 : 0;
}

int error_for(Condition condition) {
    return errno_for(condition);
}

const char* error_text(int error) {
    return std::strerror(error);
}

namespace {

bool is_absolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

bool copied(const char* text, HostPath& out, int& error) {
    if (copy_path(out, text)) return true;
    error = ENAMETOOLONG;
    return false;
}

// Whether two paths name the same file.
bool same_file(const char* a, const char* b) {
    struct stat first {};
    struct stat second {};
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace

bool working_folder(bool logical, HostPath& out, int& error) {
    // Asked for more than once a run, the answers do not change: each is
    // found the first time it is asked for.
    static HostPath from_pwd;
    static int pwd_holds = -1;  // whether $PWD is absolute and names the same folder as "."
    if (logical && pwd_holds < 0) {
        const char* pwd = std::getenv("PWD");
        pwd_holds = is_absolute(pwd) && copy_path(from_pwd, pwd) && same_file(pwd, ".") ? 1 : 0;
    }
    if (logical && pwd_holds == 1) return copied(from_pwd, out, error);
    static HostPath physical;
    static int physical_error = -1;
    if (physical_error < 0) {
        physical_error = getcwd(physical, sizeof physical) != nullptr ? 0 : errno;
    }
    error = physical_error;
    return physical_error == 0 && copied(physical, out, error);
}

bool absolute_path(const char* typed, bool logical, HostPath& out, int& error) {
    error = 0;
    if (is_absolute(typed)) return copy_path(out, typed);
    if (!working_folder(logical, out, error)) return false;
    error = 0;
    return append_name(out, typed);
}

bool real_path(const char* path, HostPath& out, FileKind& kind, int& error) {
    static_assert(sizeof(HostPath) >= PATH_MAX, "realpath fills PATH_MAX bytes");
    if (realpath(path, out) != nullptr) return true;
    error = errno;
    // Something that is there but cannot be resolved counts as a file.
    kind = error == ENOENT || error == ENOTDIR ? FileKind::kMissing : FileKind::kRegular;
    return false;
}

namespace {

FileKind kind_of_mode(mode_t mode) {
    if (S_ISDIR(mode)) return FileKind::kFolder;
    if (S_ISREG(mode)) return FileKind::kRegular;
    if (S_ISCHR(mode)) return FileKind::kDevice;
    if (S_ISLNK(mode)) return FileKind::kLink;
    if (S_ISFIFO(mode)) return FileKind::kFifo;
    if (S_ISSOCK(mode)) return FileKind::kSocket;
    return FileKind::kBlockDevice;
}

}  // namespace

FileKind kind_of(const char* path, bool follow_link) {
    struct stat status {};
    const int got = follow_link ? stat(path, &status) : lstat(path, &status);
    return got == 0 ? kind_of_mode(status.st_mode) : FileKind::kMissing;
}

bool list_folder(const char* folder, bool (*visit)(void* context, const char* name), void* context,
                 int& error) {
    FolderScan scan(folder);
    for (const char* name = scan.next(); name != nullptr; name = scan.next()) {
        if (!visit(context, name)) break;
    }
    error = scan.error();
    return error == 0;
}

namespace {

// Whether status is that of /dev/null, by its device number.
bool is_dev_null(const struct stat& status) {
    struct stat null {};
    return S_ISCHR(status.st_mode) && stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           status.st_rdev == null.st_rdev;
}

}  // namespace

bool read_file(const char* path, char* buffer, size_t capacity, size_t& size, FileKind& kind,
               int& error) {
    size = 0;
    kind = FileKind::kRegular;
    // Opened without blocking, so that a FIFO with no writer is refused
    // rather than waited on.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        error = errno;
        if (fd >= 0) close(fd);
        if (error == ENOENT) kind = FileKind::kMissing;
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        close(fd);
        if (is_dev_null(status)) return true;  // an empty file
        kind = kind_of_mode(status.st_mode);
        return false;
    }
    ssize_t got = 0;
    while (size < capacity && (got = read(fd, buffer + size, capacity - size)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        size += static_cast<size_t>(got);
    }
    error = got < 0 ? errno : 0;
    close(fd);
    return error == 0;
}

const char* place_base(PlaceBase base) {
    const char* no_home = nullptr;
    const char* home = home_folder(no_home);
    switch (base) {
        case PlaceBase::kHome:
            return home;
        case PlaceBase::kConfigHome: {
            const char* config = std::getenv("XDG_CONFIG_HOME");
            if (is_absolute(config)) return config;
            static HostPath config_home;
            if (home == nullptr || !copy_path(config_home, home) ||
                !append_name(config_home, ".config")) {
                return nullptr;
            }
            return config_home;
        }
        case PlaceBase::kLocalAppData:
            return nullptr;  // a Windows folder
    }
    return nullptr;
}

namespace {

const char* absolute_or_null(const char* path) {
    return is_absolute(path) ? path : nullptr;
}

}  // namespace

const char* home_folder(const char*& why) {
    const char* home = absolute_or_null(std::getenv("HOME"));
    if (home != nullptr) return home;
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? absolute_or_null(user->pw_dir) : nullptr;
    if (home == nullptr) why = "HOME is not an absolute path, and the user database gives none";
    return home;
}

const char* home_of_user(const char* name, size_t length, const char*& why) {
    char user_name[256];
    why = "there is no such user";
    if (length == 0 || length >= sizeof user_name) return nullptr;
    std::memcpy(user_name, name, length);
    user_name[length] = '\0';
    const passwd* user = getpwnam(user_name);
    return user != nullptr ? absolute_or_null(user->pw_dir) : nullptr;
}

bool write_stream(Stream stream, const char* bytes, size_t count) {
    return write_all(stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO, bytes, count);
}

bool names_standard_output(const char* output) {
    struct stat named {};
    struct stat out {};
    return stat(output, &named) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

// --- The script's file ---

namespace {

enum class Sink { kNone, kStdout, kDevice, kNewFile };

// The new file's name, beside the script's: it starts with a dot and has
// no extension that a DOS command processor would run.
constexpr char kNewFileName[] = ".mklaunch-XXXXXX";

struct ScriptFile {
    Sink sink = Sink::kNone;
    int fd = -1;
    HostPath new_path = {};  // while it is not in place
    dev_t device = 0;        // of the new file, to remove only that one
    ino_t inode = 0;
    bool old_script = false;  // a regular file is at the script's name
    mode_t old_mode = 0;
    uid_t old_owner = 0;
    gid_t old_group = 0;
};

// The one script file of the run.
ScriptFile& script_file() {
    static ScriptFile file;
    return file;
}

bool fail(int& error) {
    error = errno;
    return false;
}

// Gives the new file what an old script had, or what a file created for
// the script would have: mkostemp makes it 0600. Where the system does not
// allow it (another user's file, a file system without owners), the file
// keeps what it has: it still holds the script.
void take_old_owner_and_mode(int fd, const struct stat& created) {
    ScriptFile& script = script_file();
    if (script.old_script) {
        // The owner goes first: a change of owner clears the set-ID bits.
        const bool same_owner =
            created.st_uid == script.old_owner && created.st_gid == script.old_group;
        if (!same_owner && fchown(fd, script.old_owner, script.old_group) != 0) {
            static_cast<void>(fchown(fd, static_cast<uid_t>(-1), script.old_group));
        }
        static_cast<void>(fchmod(fd, script.old_mode));
        return;
    }
    const mode_t mask = umask(0);
    umask(mask);
    static_cast<void>(fchmod(fd, 0666 & ~mask));
}

}  // namespace

// A character device such as /dev/null is written as it is. It is opened
// without blocking, so that a terminal line waits for no carrier, and then
// written blocking again.
bool open_device(const char* path, int& error) {
    ScriptFile& script = script_file();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(error);
    struct stat status {};
    error = fstat(fd, &status) != 0 ? errno : 0;
    // Something else put in the device's place since it was looked at.
    if (error == 0 && !S_ISCHR(status.st_mode)) error = EEXIST;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): fcntl takes its argument that way
    const int flags = error == 0 ? fcntl(fd, F_GETFL) : -1;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-signed-bitwise)
    if (error == 0 && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) error = errno;
    if (error != 0) {
        close(fd);
        return false;
    }
    script.sink = Sink::kDevice;
    script.fd = fd;
    return true;
}

// An old script without any write permission bit is read-only, for root
// too, as DOS's read-only attribute binds every user.
bool create_beside(const char* path, bool keep_old, int& error) {
    ScriptFile& script = script_file();
    if (keep_old) {
        struct stat old {};
        if (lstat(path, &old) != 0) return fail(error);
        if ((old.st_mode & 0222) == 0) {
            error = EACCES;
            return false;
        }
        script.old_script = true;
        script.old_mode = old.st_mode & 07777;
        script.old_owner = old.st_uid;
        script.old_group = old.st_gid;
    }
    const char* slash = std::strrchr(path, '/');
    const size_t folder_end = slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
    if (folder_end + sizeof kNewFileName > sizeof script.new_path) {
        error = ENAMETOOLONG;
        return false;
    }
    std::memcpy(script.new_path, path, folder_end);
    std::memcpy(script.new_path + folder_end, kNewFileName, sizeof kNewFileName);
    const int fd = mkostemp(script.new_path, O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        error = errno;
        if (fd >= 0) {
            // Created, but not to be told from another file: taken back now.
            close(fd);
            unlink(script.new_path);
        }
        script.new_path[0] = '\0';
        return false;
    }
    script.device = status.st_dev;
    script.inode = status.st_ino;
    script.sink = Sink::kNewFile;
    script.fd = fd;
    take_old_owner_and_mode(fd, status);
    return true;
}

void use_standard_output() {
    ScriptFile& script = script_file();
    script.sink = Sink::kStdout;
    script.fd = STDOUT_FILENO;
}

// A short write is resumed, so that a full disk or a size limit answers
// the next one with its reason.
bool write_script(const char* bytes, size_t count, int& error) {
    const ScriptFile& script = script_file();
    return write_all(script.fd, bytes, count) || fail(error);
}

bool close_script(int& error) {
    ScriptFile& script = script_file();
    const int fd = script.fd;
    script.fd = -1;
    if (script.sink == Sink::kStdout || fd < 0) return true;
    return close(fd) == 0 || fail(error);
}

// The new file is looked at again by its name, and must still be the one
// the run created.
bool script_has_length(size_t length, int& error) {
    ScriptFile& script = script_file();
    if (script.sink != Sink::kNewFile) return true;
    struct stat status {};
    if (lstat(script.new_path, &status) != 0) return fail(error);
    const bool same = status.st_dev == script.device && status.st_ino == script.inode;
    if (same && static_cast<size_t>(status.st_size) == length) return true;
    error = EIO;
    return false;
}

// Over an old script the two names are exchanged and the old file then
// removed: a rename over an existing file makes ext4 force the new one's
// blocks to disk first, which costs more than the rest of a run. Where the
// file system cannot exchange names, or the old script has gone since, a
// rename does it.
bool put_in_place(const char* path, int& error, const char*& left_aside) {
    ScriptFile& script = script_file();
    left_aside = nullptr;
    if (script.sink != Sink::kNewFile) return true;
    if (script.old_script &&
        renameat2(AT_FDCWD, script.new_path, AT_FDCWD, path, RENAME_EXCHANGE) == 0) {
        if (unlink(script.new_path) != 0) {
            error = errno;
            const char* slash = std::strrchr(script.new_path, '/');
            left_aside = slash != nullptr ? slash + 1 : script.new_path;
            return true;
        }
        script.new_path[0] = '\0';
        return true;
    }
    if (rename(script.new_path, path) != 0) return fail(error);
    script.new_path[0] = '\0';
    return true;
}

void remove_new_file() {
    ScriptFile& script = script_file();
    struct stat status {};
    if (script.sink != Sink::kNewFile || script.new_path[0] == '\0' ||
        lstat(script.new_path, &status) != 0) {
        return;
    }
    if (status.st_dev == script.device && status.st_ino == script.inode) unlink(script.new_path);
}

}  // namespace mklaunch::host

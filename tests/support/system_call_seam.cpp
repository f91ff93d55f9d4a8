// Stand-ins for the system calls through which the POSIX host finds,
// reads and writes files: getcwd, realpath, stat, lstat, open, openat,
// linkat, read, getdents64, fstatat, write, close, renameat, renameat2,
// unlinkat, fsetxattr, llistxattr, access and getrandom, linked into a test build of the host
// program with -Wl,--wrap=write and so on, so that the program's own error paths run against the
// real system.
//
// MKLAUNCH_FAULTS orders what each call does, one word a call, for writes
// to a file (descriptors from 3 on) and the closes of files written to,
// writes to standard output (as "stdout"; standard input and error pass
// through) and every call of the others:
//   "write=eintr,short,enospc close=eio stdout=enospc renameat2=eio"
// pass: the real call; zero: a write that writes nothing and returns 0;
// short: a write of half the bytes; eintr, enospc, eio, eacces, eagain: fail with
// that errno without doing anything (a close that fails with eio closes the
// descriptor first, as Linux does). Two more for a close: lose, which cuts
// the file to half its length and reports success, as a file system that
// loses buffered bytes at the close may; swap, which closes it and puts
// another file in its name's place (the file it wrote moved to the name
// with "-moved" after it), as another program may. And for any call: hold,
// which creates the file MKLAUNCH_HELD names and then waits, never to
// return, for a test to send a signal; and relink, which makes the swap
// MKLAUNCH_RELINK orders just before the real call, whatever its N. Calls
// past a list pass through.
//
// MKLAUNCH_RELINK="N FOLDER TARGET" swaps FOLDER for a symbolic link to
// TARGET just before the program's Nth open of FOLDER, as someone who may
// write FOLDER's parent can: FOLDER is moved to its name with "-moved"
// after it.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>  // rename
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

// The names the linker gives the real calls and expects of their stand-ins.
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)
extern "C" {
ssize_t __real_write(int fd, const void* bytes, size_t count);
int __real_close(int fd);
int __real_renameat(int from_dir, const char* from, int to_dir, const char* to);
int __real_renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags);
ssize_t __wrap_write(int fd, const void* bytes, size_t count);
int __wrap_close(int fd);
int __wrap_renameat(int from_dir, const char* from, int to_dir, const char* to);
int __wrap_renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags);
int __real_open(const char* path, int flags, ...);
int __real_openat(int dir, const char* path, int flags, ...);
ssize_t __real_read(int fd, void* bytes, size_t count);
ssize_t __real_getdents64(int fd, void* entries, size_t size);
int __real_fstatat(int dir, const char* path, struct stat* status, int flags);
int __real_unlinkat(int dir, const char* path, int flags);
int __wrap_open(const char* path, int flags, ...);
int __wrap_openat(int dir, const char* path, int flags, ...);
ssize_t __wrap_read(int fd, void* bytes, size_t count);
ssize_t __wrap_getdents64(int fd, void* entries, size_t size);
int __wrap_fstatat(int dir, const char* path, struct stat* status, int flags);
int __wrap_unlinkat(int dir, const char* path, int flags);
int __real_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags);
int __wrap_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags);
int __real_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags);
ssize_t __real_getrandom(void* bytes, size_t count, unsigned flags);
ssize_t __wrap_getrandom(void* bytes, size_t count, unsigned flags);
ssize_t __real_llistxattr(const char* path, char* names, size_t size);
ssize_t __wrap_llistxattr(const char* path, char* names, size_t size);
int __real_access(const char* path, int mode);
int __wrap_access(const char* path, int mode);
char* __real_getcwd(char* buffer, size_t size);
char* __real_realpath(const char* path, char* resolved);
int __real_stat(const char* path, struct stat* status);
int __real_lstat(const char* path, struct stat* status);
char* __wrap_getcwd(char* buffer, size_t size);
char* __wrap_realpath(const char* path, char* resolved);
int __wrap_stat(const char* path, struct stat* status);
int __wrap_lstat(const char* path, struct stat* status);
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp)

namespace {

enum class Fault {
    kPass,
    kZero,
    kShort,
    kEintr,
    kEnospc,
    kEio,
    kEacces,
    kEagain,
    kLose,
    kSwap,
    kHold,
    kRelink
};

// The fault a word of MKLAUNCH_FAULTS names.
Fault fault_named(const char* word, size_t length) {
    const struct {
        const char* name;
        Fault fault;
    } kNames[] = {
        {"pass", Fault::kPass},     {"zero", Fault::kZero},     {"short", Fault::kShort},
        {"eintr", Fault::kEintr},   {"enospc", Fault::kEnospc}, {"eio", Fault::kEio},
        {"eacces", Fault::kEacces}, {"eagain", Fault::kEagain}, {"lose", Fault::kLose},
        {"swap", Fault::kSwap},     {"hold", Fault::kHold},     {"relink", Fault::kRelink}};
    for (const auto& named : kNames) {
        if (length == strlen(named.name) && strncmp(word, named.name, length) == 0) {
            return named.fault;
        }
    }
    abort();  // a word the test did not mean
}

// The list of words after "function=" in faults, or null.
const char* faults_of(const char* faults, const char* function) {
    const size_t name_length = strlen(function);
    for (const char* at = faults; (at = strstr(at, function)) != nullptr; at += name_length) {
        if ((at == faults || at[-1] == ' ') && at[name_length] == '=') {
            return at + name_length + 1;
        }
    }
    return nullptr;
}

// Tells the test that the run is held here, and waits for its signal.
[[noreturn]] void hold() {
    const char* held = getenv("MKLAUNCH_HELD");
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its mode that way
    const int marker = held != nullptr ? __real_open(held, O_WRONLY | O_CREAT, 0600) : -1;
    if (marker < 0) abort();  // the test cannot do what it ordered
    __real_close(marker);
    for (;;) pause();
}

// The action for the next call of function.
Fault next_fault(const char* function) {
    static const char* const kFunctions[] = {
        "write", "close",      "stdout",    "renameat",  "renameat2",  "open",     "openat",
        "read",  "getdents64", "fstatat",   "unlinkat",  "getcwd",     "realpath", "stat",
        "lstat", "linkat",     "fsetxattr", "getrandom", "llistxattr", "access"};
    static unsigned calls_of[sizeof kFunctions / sizeof kFunctions[0]] = {};
    unsigned* calls = nullptr;
    for (size_t i = 0; i < sizeof kFunctions / sizeof kFunctions[0]; ++i) {
        if (strcmp(function, kFunctions[i]) == 0) calls = &calls_of[i];
    }
    if (calls == nullptr) abort();  // a name the seam does not know
    const unsigned call = (*calls)++;
    const char* faults = getenv("MKLAUNCH_FAULTS");
    const char* word = faults != nullptr ? faults_of(faults, function) : nullptr;
    if (word == nullptr) return Fault::kPass;
    for (unsigned i = 0; i < call; ++i) {
        word += strcspn(word, ", ");
        if (*word != ',') return Fault::kPass;
        ++word;
    }
    const Fault fault = fault_named(word, strcspn(word, ", "));
    if (fault == Fault::kHold) hold();
    return fault;
}

// Sets errno for a failing fault; false for one that does not fail.
bool fails(Fault fault) {
    switch (fault) {
        case Fault::kEintr:
            errno = EINTR;
            return true;
        case Fault::kEnospc:
            errno = ENOSPC;
            return true;
        case Fault::kEio:
            errno = EIO;
            return true;
        case Fault::kEacces:
            errno = EACCES;
            return true;
        case Fault::kEagain:
            errno = EAGAIN;
            return true;
        default:
            return false;
    }
}

constexpr int kFirstFile = 3;

// The descriptors written to since they were opened: only their closes
// count, so that a folder's listing, opened and closed on the way, does not.
bool written_to[1024];

// Notes whether fd was written to and returns what it was before.
bool mark_written(int fd, bool written) {
    if (fd < 0 || static_cast<size_t>(fd) >= sizeof written_to) return false;
    const bool was = written_to[fd];
    written_to[fd] = written;
    return was;
}

}  // namespace

ssize_t __wrap_write(int fd, const void* bytes, size_t count) {
    if (fd < kFirstFile && fd != STDOUT_FILENO) return __real_write(fd, bytes, count);
    mark_written(fd, true);
    const Fault fault = next_fault(fd == STDOUT_FILENO ? "stdout" : "write");
    if (fails(fault)) return -1;
    if (fault == Fault::kZero) return 0;
    if (fault == Fault::kShort) count = count / 2;
    return __real_write(fd, bytes, count);
}

namespace {

// The text another program leaves where a swap put its file.
constexpr char kSwappedIn[] = "another program's file\n";

// The path of the file fd is open on, into out: the folder that
// /proc/self/fd shows for it, and the name there that holds its inode
// (a file made without a name and named later shows none of its own).
bool path_of(int fd, char (&out)[PATH_MAX]) {
    char fd_link[32] = "/proc/self/fd/";
    size_t end = strlen(fd_link);
    char digits[12];
    size_t count = 0;
    for (auto number = static_cast<unsigned>(fd); count == 0 || number != 0; number /= 10) {
        digits[count++] = static_cast<char>('0' + number % 10);
    }
    while (count > 0) fd_link[end++] = digits[--count];
    fd_link[end] = '\0';
    const ssize_t length = readlink(fd_link, out, sizeof out - 1);
    struct stat status {};
    if (length <= 0 || fstat(fd, &status) != 0) return false;
    out[length] = '\0';
    char* slash = strrchr(out, '/');
    if (slash == nullptr) return false;
    *slash = '\0';
    DIR* folder = opendir(out);
    if (folder == nullptr) return false;
    bool found = false;
    for (const dirent* entry = readdir(folder); entry != nullptr && !found;
         entry = readdir(folder)) {
        if (entry->d_ino != status.st_ino) continue;
        const size_t folder_length = strlen(out);
        const size_t name_length = strlen(entry->d_name);
        found = folder_length + 1 + name_length < sizeof out;
        if (found) {
            out[folder_length] = '/';
            memcpy(out + folder_length + 1, entry->d_name, name_length + 1);
        }
    }
    closedir(folder);
    return found;
}

// Closes fd and puts another file in its name's place. The file fd wrote
// is moved to the name with "-moved" after it, so that the other file
// cannot be given its inode number.
int close_and_swap(int fd) {
    char target[PATH_MAX];
    if (!path_of(fd, target)) abort();  // the test cannot do what it ordered
    constexpr char kMoved[] = "-moved";
    char moved[PATH_MAX + sizeof kMoved];
    const size_t length = strlen(target);
    memcpy(moved, target, length);
    memcpy(moved + length, kMoved, sizeof kMoved);
    const int closed = __real_close(fd);
    const int other =
        rename(target, moved) == 0
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its mode that way
            ? __real_open(target, O_WRONLY | O_CREAT | O_EXCL, 0644)
            : -1;
    if (other < 0 || __real_write(other, kSwappedIn, sizeof kSwappedIn - 1) < 0) abort();
    __real_close(other);
    return closed;
}

}  // namespace

int __wrap_close(int fd) {
    if (fd < kFirstFile || !mark_written(fd, false)) return __real_close(fd);
    const Fault fault = next_fault("close");
    if (fault == Fault::kPass) return __real_close(fd);
    if (fault == Fault::kSwap) return close_and_swap(fd);
    if (fault == Fault::kLose) {
        struct stat status {};
        if (fstat(fd, &status) != 0 || ftruncate(fd, status.st_size / 2) != 0) abort();
        return __real_close(fd);
    }
    __real_close(fd);
    return fails(fault) ? -1 : 0;
}

int __wrap_renameat(int from_dir, const char* from, int to_dir, const char* to) {
    return fails(next_fault("renameat")) ? -1 : __real_renameat(from_dir, from, to_dir, to);
}

int __wrap_renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
    return fails(next_fault("renameat2")) ? -1
                                          : __real_renameat2(from_dir, from, to_dir, to, flags);
}

// What MKLAUNCH_RELINK orders: before which open of the folder, the
// folder (its first length bytes) and the link's target.
struct Relink {
    unsigned long nth = 0;
    const char* folder = nullptr;
    size_t length = 0;
    const char* target = nullptr;
};

// MKLAUNCH_RELINK's order; false where there is none.
bool relink_order(Relink& relink) {
    const char* order = getenv("MKLAUNCH_RELINK");
    if (order == nullptr) return false;
    char* rest = nullptr;
    relink.nth = strtoul(order, &rest, 10);
    relink.folder = rest + 1;
    const char* space = strchr(relink.folder, ' ');
    if (rest == order || *rest != ' ' || space == nullptr) abort();  // not what a test means
    relink.length = static_cast<size_t>(space - relink.folder);
    relink.target = space + 1;
    return true;
}

// Swaps the folder of relink for a link to its target.
void swap_for_link(const Relink& relink) {
    const char* folder = relink.folder;
    const size_t folder_length = relink.length;
    constexpr char kMoved[] = "-moved";
    char name[PATH_MAX];
    char moved[PATH_MAX + sizeof kMoved];
    if (folder_length >= sizeof name) abort();
    memcpy(name, folder, folder_length);
    name[folder_length] = '\0';
    memcpy(moved, name, folder_length);
    memcpy(moved + folder_length, kMoved, sizeof kMoved);
    if (rename(name, moved) != 0 || symlink(relink.target, name) != 0) abort();
}

// Where MKLAUNCH_RELINK asks it for this open of path, swaps the folder
// at path for a link.
void relink_before_open(const char* path) {
    static unsigned opens = 0;
    Relink relink;
    if (!relink_order(relink)) return;
    if (strlen(path) != relink.length || strncmp(path, relink.folder, relink.length) != 0) return;
    if (++opens == relink.nth) swap_for_link(relink);
}

// An open or openat that creates has a mode after its flags, which these
// stand-ins for C's variadic calls take as the real ones do.
// NOLINTBEGIN(cppcoreguidelines-pro-type-vararg)
int __wrap_open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    relink_before_open(path);
    return fails(next_fault("open")) ? -1 : __real_open(path, flags, mode);
}

int __wrap_openat(int dir, const char* path, int flags, ...) {
    mode_t mode = 0;
    if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
        va_list rest;
        va_start(rest, flags);
        mode = static_cast<mode_t>(va_arg(rest, int));
        va_end(rest);
    }
    return fails(next_fault("openat")) ? -1 : __real_openat(dir, path, flags, mode);
}
// NOLINTEND(cppcoreguidelines-pro-type-vararg)

ssize_t __wrap_read(int fd, void* bytes, size_t count) {
    return fails(next_fault("read")) ? -1 : __real_read(fd, bytes, count);
}

ssize_t __wrap_getdents64(int fd, void* entries, size_t size) {
    return fails(next_fault("getdents64")) ? -1 : __real_getdents64(fd, entries, size);
}

int __wrap_fstatat(int dir, const char* path, struct stat* status, int flags) {
    return fails(next_fault("fstatat")) ? -1 : __real_fstatat(dir, path, status, flags);
}

int __wrap_unlinkat(int dir, const char* path, int flags) {
    return fails(next_fault("unlinkat")) ? -1 : __real_unlinkat(dir, path, flags);
}

char* __wrap_getcwd(char* buffer, size_t size) {
    return fails(next_fault("getcwd")) ? nullptr : __real_getcwd(buffer, size);
}

char* __wrap_realpath(const char* path, char* resolved) {
    return fails(next_fault("realpath")) ? nullptr : __real_realpath(path, resolved);
}

int __wrap_stat(const char* path, struct stat* status) {
    return fails(next_fault("stat")) ? -1 : __real_stat(path, status);
}

int __wrap_lstat(const char* path, struct stat* status) {
    return fails(next_fault("lstat")) ? -1 : __real_lstat(path, status);
}

int __wrap_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
    return fails(next_fault("linkat")) ? -1 : __real_linkat(from_dir, from, to_dir, to, flags);
}

int __wrap_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags) {
    return fails(next_fault("fsetxattr")) ? -1 : __real_fsetxattr(fd, name, value, size, flags);
}

ssize_t __wrap_getrandom(void* bytes, size_t count, unsigned flags) {
    return fails(next_fault("getrandom")) ? -1 : __real_getrandom(bytes, count, flags);
}

ssize_t __wrap_llistxattr(const char* path, char* names, size_t size) {
    const Fault fault = next_fault("llistxattr");
    Relink relink;
    if (fault == Fault::kRelink) {
        if (!relink_order(relink)) abort();  // the test cannot do what it ordered
        swap_for_link(relink);
    }
    return fails(fault) ? -1 : __real_llistxattr(path, names, size);
}

int __wrap_access(const char* path, int mode) {
    return fails(next_fault("access")) ? -1 : __real_access(path, mode);
}

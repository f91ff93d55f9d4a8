// The host operations on POSIX systems: paths are the system's own,
// '/'-separated from the root, and names match byte for byte. Linux's
// calls are used where configure found them, POSIX's own calls elsewhere:
// renameat2 (MKLAUNCH_HAVE_RENAMEAT2), else renameat alone; O_TMPFILE
// (MKLAUNCH_HAVE_O_TMPFILE), for a new file without a name until it is
// whole, else a named one; getrandom (MKLAUNCH_HAVE_GETRANDOM), for the
// new file's unique name, else the clock and the process id; and the
// extended attributes (MKLAUNCH_HAVE_XATTR), carried from an old script,
// else none.
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#ifdef MKLAUNCH_HAVE_GETRANDOM
#include <sys/random.h>
#endif
#include <sys/stat.h>
#ifdef MKLAUNCH_HAVE_XATTR
#include <sys/xattr.h>
#endif
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/path_names.h"
#include "host/posix/condition_errno.h"
#include "host/posix/file_kind.h"
#include "host/posix/folder_scan.h"
#include "host/posix/write_all.h"
#include "host/text.h"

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

bool names_a_stream(const char* /*name*/) {
    return false;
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

// path where it is absolute and short enough to be a host path, else null.
const char* absolute_or_null(const char* path) {
    return is_absolute(path) && std::strlen(path) < kHostPathMax ? path : nullptr;
}

bool copied(const char* text, HostPath& out, int& error) {
    if (copy_path(out, text)) return true;
    error = ENAMETOOLONG;
    return false;
}

FileIdentity identity_of(const struct stat& status) {
    return {static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)};
}

// The identity of the folder the process is in, found the first time it
// is asked for: it stays that folder for the whole run, which never
// changes it, whatever its path comes to name.
bool working_identity(FileIdentity& identity) {
    static FileIdentity known;
    static int state = -1;  // unknown yet; then 1 where it is known, 0 where not
    if (state < 0) {
        struct stat working {};
        state = stat(".", &working) == 0 ? 1 : 0;
        if (state == 1) known = identity_of(working);
    }
    identity = known;
    return state == 1;
}

// Whether path names the folder the process is in.
bool is_the_working_folder(const char* path) {
    struct stat named {};
    FileIdentity working;
    return stat(path, &named) == 0 && working_identity(working) && identity_of(named) == working;
}

}  // namespace

bool working_folder(bool logical, HostPath& out, int& error) {
    // Asked for more than once a run, the answers do not change: each is
    // found the first time it is asked for.
    // $PWD is taken where it stands: the run never changes its environment.
    static const char* from_pwd = nullptr;
    static int pwd_holds = -1;  // whether $PWD is absolute and names the same folder as "."
    if (logical && pwd_holds < 0) {
        const char* pwd = absolute_or_null(std::getenv("PWD"));
        pwd_holds = pwd != nullptr && is_the_working_folder(pwd) ? 1 : 0;
        if (pwd_holds == 1) from_pwd = pwd;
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

FileKind kind_of(const char* path, bool follow_link) {
    struct stat status {};
    const int got = follow_link ? stat(path, &status) : lstat(path, &status);
    return got == 0 ? kind_of_mode(status.st_mode) : FileKind::kMissing;
}

// Linux shows the program's own file as /proc/self/exe; other systems
// have no such name, and tell nothing.
bool is_program_file(const FileIdentity& identity) {
    struct stat program {};
    return stat("/proc/self/exe", &program) == 0 && S_ISREG(program.st_mode) &&
           identity_of(program) == identity;
}

bool list_folder(const char* folder, FolderVisit visit, void* context, int& error) {
    FolderScan scan(folder);
    for (const char* name = scan.next(); name != nullptr; name = scan.next()) {
        if (!visit(context, name, scan.listed_kind())) break;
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

bool read_file(const char* path, char* buffer, size_t capacity,
               bool (*take)(void* context, size_t size), void* context, FileKind& kind,
               FileIdentity& identity, int& error) {
    kind = FileKind::kRegular;
    identity = {};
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
    identity = identity_of(status);
    ssize_t got = 0;
    while ((got = read(fd, buffer, capacity)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 || !take(context, static_cast<size_t>(got))) break;
    }
    error = got < 0 ? errno : 0;
    close(fd);
    return error == 0;
}

bool user_folder(UserFolder base, HostPath& out) {
    const char* no_home = nullptr;
    const char* home = home_folder(no_home);
    switch (base) {
        case UserFolder::kHome:
            return home != nullptr && copy_path(out, home);
        case UserFolder::kConfigHome: {
            const char* config = absolute_or_null(std::getenv("XDG_CONFIG_HOME"));
            if (config != nullptr) return copy_path(out, config);
            return home != nullptr && copy_path(out, home) && append_name(out, ".config");
        }
        case UserFolder::kLocalAppData:
            return false;  // a Windows folder
    }
    return false;
}

// A HOME longer than a path may be names no folder the program can use,
// and is passed over as a relative one is.
const char* home_folder(const char*& why) {
    const char* set = std::getenv("HOME");
    const char* home = absolute_or_null(set);
    if (home != nullptr) return home;
    const passwd* user = getpwuid(getuid());
    home = user != nullptr ? absolute_or_null(user->pw_dir) : nullptr;
    if (home != nullptr) return home;
    if (!is_absolute(set)) {
        why = "HOME is not an absolute path, and the user database gives none";
        return nullptr;
    }
    static char long_home[120];
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): snprintf takes its values that way
    static_cast<void>(std::snprintf(long_home, sizeof long_home,
                                    "HOME is %zu bytes long, longer than a path may be, and the "
                                    "user database gives none",
                                    std::strlen(set)));
    why = long_home;
    return nullptr;
}

const char* user_name(uint32_t owner) {
    const passwd* user = getpwuid(static_cast<uid_t>(owner));
    return user != nullptr ? user->pw_name : nullptr;
}

const char* home_of_user(const char* name, size_t length, const char*& why) {
    char login[256];
    why = "there is no such user";
    if (length == 0 || length >= sizeof login) return nullptr;
    std::memcpy(login, name, length);
    login[length] = '\0';
    const passwd* user = getpwnam(login);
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

// --- Files written ---

namespace {

bool failed(int& error) {
    error = errno;
    return false;
}

int descriptor(const Folder& folder) {
    return static_cast<int>(folder.handle);
}

// A start for the unique names that no other run is likely to have: the
// system's random bytes, which nobody can foresee, where it gives them
// without waiting (not yet, early in a boot), else the time and the
// process id. Never 0, which stands for no start yet.
uint64_t unique_seed() {
    uint64_t seed = 0;
#ifdef MKLAUNCH_HAVE_GETRANDOM
    if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == sizeof seed && seed != 0) return seed;
#endif
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    seed = (static_cast<uint64_t>(now.tv_nsec) << 20) ^ static_cast<uint64_t>(now.tv_sec) ^
           (static_cast<uint64_t>(getpid()) << 40);
    return seed != 0 ? seed : 1;
}

// Fills name, after the first `at` bytes, with letters and digits that no
// other run is likely to choose at the same time.
void add_unique_part(char* name, size_t at, size_t count) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t state = 0;
    if (state == 0) state = unique_seed();
    for (size_t i = 0; i < count; ++i) {
        // A 64-bit linear congruential step, its high bits taken.
        state = state * 6364136223846793005U + 1442695040888963407U;
        name[at + i] = kAlphabet[(state >> 33U) % (sizeof kAlphabet - 1)];
    }
    name[at + count] = '\0';
}

// Where Linux shows the process's open files, each as a link named by its
// descriptor that leads to what is open, whatever its path names since.
constexpr char kOpenFiles[] = "/proc/self/fd";

// Whether kOpenFiles is there to go through: looked at once a run, without
// a guarded static that would bring in the C++ runtime.
[[maybe_unused]] bool open_files_shown() {
    static int shown = -1;
    if (shown < 0) shown = access(kOpenFiles, X_OK) == 0 ? 1 : 0;
    return shown == 1;
}

// The longest path through kOpenFiles: its descriptor's digits, and a name.
constexpr size_t kThroughOpenMax = sizeof kOpenFiles + 21 + kHostNameMax;

// kOpenFiles' link to the open fd, followed by "/" and name where one is
// given, into out; false where name is longer than a name can be.
bool through_open(int fd, const char* name, char (&out)[kThroughOpenMax]) {
    std::memcpy(out, kOpenFiles, sizeof kOpenFiles - 1);
    size_t end = sizeof kOpenFiles - 1;
    out[end++] = '/';
    char digits[20];
    size_t count = 0;
    for (auto number = static_cast<uint64_t>(fd); count == 0 || number != 0; number /= 10) {
        digits[count++] = static_cast<char>('0' + number % 10);
    }
    while (count > 0) out[end++] = digits[--count];
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    if (name != nullptr) {
        if (length >= kHostNameMax) return false;
        out[end++] = '/';
        std::memcpy(out + end, name, length);
    }
    out[end + length] = '\0';
    return true;
}

#ifdef MKLAUNCH_HAVE_XATTR

// The name of a file's access ACL among its extended attributes.
constexpr char kAccessAcl[] = "system.posix_acl_access";

// Notes the first attribute of the old file that the new one cannot have.
void not_kept(NewFile& file, const char* name, int error) {
    if (file.not_kept[0] != '\0') return;
    const size_t length = std::min(std::strlen(name), sizeof file.not_kept - 1);
    std::memcpy(file.not_kept, name, length);
    file.not_kept[length] = '\0';
    file.not_kept_error = error;
}

// Gives the new file fd the extended attributes of the old file at
// old_path that are the user's to keep: the user.* ones and its access
// ACL. The security.* and trusted.* ones are the system's, and left to it.
// True when the old file had an access ACL that the new one did not get.
bool carry_attributes_at(const char* old_path, int fd, NewFile& file) {
    static char names[65536];
    static char value[65536];
    const ssize_t size = llistxattr(old_path, names, sizeof names);
    if (size < 0) {
        // A file system without them has none to carry.
        if (errno != ENOTSUP) not_kept(file, "its extended attributes", errno);
        return false;
    }
    bool acl_lost = false;
    for (const char* name = names; name < names + size; name += std::strlen(name) + 1) {
        const bool acl = std::strcmp(name, kAccessAcl) == 0;
        if (!acl && std::strncmp(name, "user.", 5) != 0) continue;
        const ssize_t length = lgetxattr(old_path, name, value, sizeof value);
        if (length < 0 || fsetxattr(fd, name, value, static_cast<size_t>(length), 0) != 0) {
            not_kept(file, name, errno);
            acl_lost = acl_lost || acl;
        }
    }
    return acl_lost;
}

// The same, for the old file like, by its folder's path: out of line, so
// that the path's buffer is not on the stack of a run that does not need
// it.
[[gnu::noinline]] bool carry_attributes_by_path(const Folder& folder, const char* like, int fd,
                                                NewFile& file) {
    HostPath old_path;
    if (!copy_path(old_path, folder.path) || !append_name(old_path, like)) {
        not_kept(file, "its extended attributes", ENAMETOOLONG);
        return false;
    }
    return carry_attributes_at(old_path, fd, file);
}

// The same, for the old file like in folder, named so that its attributes
// are those of the file in the folder the run writes, whatever the
// folder's path comes to name since it was opened: from the working
// folder, where that is the folder (the run never leaves it), by its name
// alone; else through the folder that is open; by the folder's path only
// where kOpenFiles is not there.
bool carry_attributes(const Folder& folder, const char* like, int fd, NewFile& file) {
    if (is_working_folder(folder)) return carry_attributes_at(like, fd, file);
    char old_path[kThroughOpenMax];
    if (!open_files_shown() || !through_open(descriptor(folder), like, old_path)) {
        return carry_attributes_by_path(folder, like, fd, file);
    }
    return carry_attributes_at(old_path, fd, file);
}

#else

// Gives the new file no extended attributes: the system has none.
bool carry_attributes(const Folder& /*folder*/, const char* /*like*/, int /*fd*/,
                      NewFile& /*file*/) {
    return false;
}

#endif

// Gives the new file what an old one had, or what a file created for the
// user would have: it was created 0600. False where the old file is
// another user's and the new one cannot be given to them (only root may):
// the script would pass to this user. A group the system does not let it
// have (one the user is not in) stays the user's.
bool take_owner_and_mode(int fd, const struct stat& created, const Folder& folder, const char* like,
                         const FileStatus* old, NewFile& file) {
    if (old != nullptr) {
        // The owner goes first: a change of owner clears the set-ID bits.
        const auto owner = static_cast<uid_t>(old->owner);
        const auto group = static_cast<gid_t>(old->group);
        const bool same_owner = created.st_uid == owner && created.st_gid == group;
        if (!same_owner && fchown(fd, owner, group) != 0) {
            if (created.st_uid != owner) return false;
            static_cast<void>(fchown(fd, static_cast<uid_t>(-1), group));
        }
        // With an ACL the group bits are its mask, and the ACL carried
        // sets them as they were; an ACL not carried would leave the
        // mask's access to the file's group, so the group gets none.
        const bool acl_lost = carry_attributes(folder, like, fd, file);
        const auto mode = static_cast<mode_t>(old->permissions & 07777);
        static_cast<void>(fchmod(fd, acl_lost ? mode & ~mode_t{070} : mode));
        return true;
    }
    const mode_t mask = umask(0);
    umask(mask);
    static_cast<void>(fchmod(fd, 0666 & ~mask));
    return true;
}

}  // namespace

bool open_folder(const char* path, Folder& folder, int& error) {
    if (!copied(path, folder.path, error)) return false;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return failed(error);
    folder.handle = fd;
    folder.working = -1;
    return true;
}

// Asked by the run and again by the copy of an old script's attributes:
// the folder is looked at once.
bool is_working_folder(const Folder& folder) {
    if (folder.working < 0) {
        struct stat opened {};
        FileIdentity working;
        const bool same = fstat(descriptor(folder), &opened) == 0 && working_identity(working) &&
                          identity_of(opened) == working;
        folder.working = same ? 1 : 0;
    }
    return folder.working == 1;
}

void close_folder(Folder& folder) {
    if (folder.handle >= 0) close(descriptor(folder));
    folder.handle = -1;
    folder.working = -1;
}

bool status_in(const Folder& folder, const char* name, FileStatus& status, int& error) {
    status = FileStatus{};
    struct stat found {};
    if (fstatat(descriptor(folder), name, &found, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT || failed(error);
    }
    status.kind = kind_of_mode(found.st_mode);
    status.identity = identity_of(found);
    status.size = static_cast<uint64_t>(found.st_size);
    // Without any write permission bit a file is read-only for root too,
    // as DOS's read-only attribute binds every user.
    status.read_only = (found.st_mode & 0222) == 0;
    status.owner = static_cast<uint32_t>(found.st_uid);
    status.group = static_cast<uint32_t>(found.st_gid);
    status.permissions = static_cast<uint32_t>(found.st_mode & 07777);
    return true;
}

namespace {

// The new file a signal that ends the run is to remove: its folder and
// name, set while it has a name of its own and is not yet put in place.
// The name is the new file's own, which is neither changed nor gone while
// it is pending. The handler reads only these, and the name only while
// pending is set; a signal handler has nothing but such globals to go by.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
volatile sig_atomic_t pending_folder = -1;
volatile sig_atomic_t pending = 0;
std::atomic<const char*> pending_name{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read by a signal handler");
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

void set_pending(int dir, const char* name) {
    pending_name.store(name, std::memory_order_relaxed);
    pending_folder = dir;
    std::atomic_signal_fence(std::memory_order_release);
    pending = 1;
}

void clear_pending() {
    pending = 0;
}

// Removes the pending new file, then ends the run by the signal as it
// would have ended: SA_RESETHAND gave the signal its default action back,
// and it is raised again as the handler returns.
extern "C" void remove_pending_and_end(int signal_number) {
    if (pending != 0) {
        std::atomic_signal_fence(std::memory_order_acquire);
        static_cast<void>(
            unlinkat(pending_folder, pending_name.load(std::memory_order_relaxed), 0));
    }
    static_cast<void>(raise(signal_number));
}

// Catches the signals that end a run, once: an interrupt, a hang-up, a
// termination and a pipe with no reader. One the run was started ignoring
// stays ignored.
void catch_ending_signals() {
    static bool caught = false;
    if (caught) return;
    caught = true;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_end;
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        struct sigaction before {};
        if (sigaction(signal_number, &action, &before) == 0 && before.sa_handler == SIG_IGN) {
            static_cast<void>(sigaction(signal_number, &before, nullptr));
        }
    }
}

constexpr size_t kUniqueLength = 6;

// Whether a file with no name can be made in dir and later named: Linux's
// O_TMPFILE, named through /proc/self/fd.
int create_unnamed(int dir) {
#ifdef MKLAUNCH_HAVE_O_TMPFILE
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-signed-bitwise)
    return open_files_shown() ? openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
#else
    static_cast<void>(dir);
    return -1;
#endif
}

// Gives name, after prefix, a new unique part until make(name) no longer
// fails for a name that is taken (EEXIST); false, with errno set, when
// it fails otherwise or every name tried is taken. name is empty then.
template <typename Make>
bool with_new_name(const char* prefix, char (&name)[kHostNameMax], int& error, Make make) {
    const size_t length = std::strlen(prefix);
    if (length + kUniqueLength >= sizeof name) {
        error = ENAMETOOLONG;
        name[0] = '\0';
        return false;
    }
    std::memcpy(name, prefix, length);
    for (int attempt = 0; attempt < 100; ++attempt) {
        add_unique_part(name, length, kUniqueLength);
        if (make(name)) return true;
        if (errno != EEXIST) break;
    }
    name[0] = '\0';
    return failed(error);
}

// Closes a new file that is not to be kept, and removes the name it had.
void take_back(int dir, int fd, NewFile& file) {
    close(fd);
    if (file.name[0] != '\0') unlinkat(dir, file.name, 0);
    clear_pending();
    file.name[0] = '\0';
}

}  // namespace

bool create_in(const Folder& folder, const char* prefix, const char* like,
               const FileStatus& like_status, NewFile& file, int& error) {
    const int dir = descriptor(folder);
    // The old file's path fits a host path, as every path the run takes.
    if (like != nullptr && std::strlen(folder.path) + 1 + std::strlen(like) >= kHostPathMax) {
        error = ENAMETOOLONG;
        return false;
    }
    file.not_kept[0] = '\0';
    file.not_kept_error = 0;
    catch_ending_signals();
    file.name[0] = '\0';
    int fd = create_unnamed(dir);
    if (fd < 0) {
        const auto create_named = [dir, &fd](const char* name) {
            // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): openat takes its mode that way
            fd = openat(dir, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            return fd >= 0;
        };
        if (!with_new_name(prefix, file.name, error, create_named)) return false;
        set_pending(dir, file.name);
    }
    struct stat created {};
    if (fstat(fd, &created) != 0) {
        // Created, but not to be told from another file: taken back now.
        error = errno;
        take_back(dir, fd, file);
        return false;
    }
    file.owner_not_kept = !take_owner_and_mode(fd, created, folder, like,
                                               like != nullptr ? &like_status : nullptr, file);
    if (file.owner_not_kept) {
        take_back(dir, fd, file);
        error = EACCES;
        return false;
    }
    file.file = File{fd, false};
    file.identity = identity_of(created);
    return true;
}

// A file with no name is linked into the folder through the link to it
// that /proc/self/fd shows.
bool name_in(const Folder& folder, const char* prefix, NewFile& file, int& error) {
    if (file.name[0] != '\0') return true;
    const int dir = descriptor(folder);
    char link[kThroughOpenMax];
    through_open(static_cast<int>(file.file.handle), nullptr, link);
    const auto link_as = [dir, &link](const char* name) {
        return linkat(AT_FDCWD, link, dir, name, AT_SYMLINK_FOLLOW) == 0;
    };
    if (!with_new_name(prefix, file.name, error, link_as)) return false;
    set_pending(dir, file.name);
    return true;
}

// A character device such as /dev/null is written as it is. It is opened
// without blocking, so that a terminal line waits for no carrier, and then
// written blocking again.
bool open_device(const char* path, File& file, int& error) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return failed(error);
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
    file = File{fd, false};
    return true;
}

File standard_output() {
    return File{STDOUT_FILENO, true};
}

// A short write is resumed, so that a full disk or a size limit answers
// the next one with its reason.
bool write_file(const File& file, const char* bytes, size_t count, int& error) {
    return write_all(static_cast<int>(file.handle), bytes, count) || failed(error);
}

bool close_file(File& file, int& error) {
    const int fd = static_cast<int>(file.handle);
    file.handle = -1;
    if (file.is_standard_output || fd < 0) return true;
    return close(fd) == 0 || failed(error);
}

namespace {

// Exchanges the names a and b in the folder dir in one step; false where
// the system or its file system cannot.
bool exchange_names(int dir, const char* a, const char* b) {
#ifdef MKLAUNCH_HAVE_RENAMEAT2
    return renameat2(dir, a, dir, b, RENAME_EXCHANGE) == 0;
#else
    static_cast<void>(dir);
    static_cast<void>(a);
    static_cast<void>(b);
    return false;
#endif
}

}  // namespace

// Over an old file the two names are exchanged and the old file then
// removed: a rename over an existing file makes ext4 force the new one's
// blocks to disk first, which costs more than the rest of a run. Where the
// file system cannot exchange names, or the old file has gone since, a
// rename does it.
bool replace_in(const Folder& folder, const char* from, const char* to, bool replaces,
                const char*& left_aside, int& error) {
    const int dir = descriptor(folder);
    left_aside = nullptr;
    if (replaces && exchange_names(dir, from, to)) {
        // The old script, under the new file's name, is still to go if a
        // signal comes now.
        if (unlinkat(dir, from, 0) != 0) {
            error = errno;
            left_aside = from;
        }
        clear_pending();
        return true;
    }
    if (renameat(dir, from, dir, to) != 0) return failed(error);
    clear_pending();
    return true;
}

void remove_in(const Folder& folder, const char* name, const FileIdentity& identity) {
    clear_pending();
    struct stat status {};
    if (fstatat(descriptor(folder), name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        identity_of(status) == identity) {
        unlinkat(descriptor(folder), name, 0);
    }
}

}  // namespace mklaunch::host

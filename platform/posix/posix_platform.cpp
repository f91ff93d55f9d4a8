#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "launcher/run.h"
#include "platform/posix/folder_scan.h"
#include "platform/posix/message.h"
#include "platform/posix/refusal.h"
#include "platform/posix/write_all.h"

namespace mklaunch {
namespace {

// Copies the length bytes of text and a NUL into out; false when they do
// not fit.
template <size_t capacity>
bool copy_text(char (&out)[capacity], const char* text, size_t length) {
    if (length >= capacity) return false;
    std::memcpy(out, text, length);
    out[length] = '\0';
    return true;
}

// Where the name begins in path: after its last '/'.
size_t base_of(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? static_cast<size_t>(slash - path) + 1 : 0;
}

// The name of the new file, beside the script's: it starts with a dot and
// has no extension that a DOS command processor would run.
constexpr char kNewFileName[] = ".mklaunch-XXXXXX";

constexpr char kNotAFile[] = "not a regular file or character device";

}  // namespace

char PosixPlatform::current_drive_letter() const {
    return drive_;
}

bool PosixPlatform::current_directory(char* dir, size_t capacity) {
    const size_t length = std::strlen(directory_);
    if (length >= capacity) return fail(ENAMETOOLONG);
    std::memcpy(dir, directory_, length + 1);
    return true;
}

bool PosixPlatform::fail(int error, const char* detail) {
    error_ = error;
    detail_ = detail;
    return false;
}

// The script's path: output_ or name, and where a file of that name in
// another case exists in its folder, that file's, so that DOSBox, which
// ignores case, never finds two scripts. A folder that cannot be listed
// cannot tell, and is refused.
bool PosixPlatform::choose_path(const char* name) {
    const char* wanted = output_ != nullptr ? output_ : name;
    if (!copy_text(path_, wanted, std::strlen(wanted))) return fail(ENAMETOOLONG);
    const size_t base_at = base_of(path_);
    char folder[PATH_MAX] = ".";
    if (base_at == 1) {
        copy_text(folder, "/", 1);
    } else if (base_at > 1) {
        copy_text(folder, path_, base_at - 1);
    }
    const char* base = path_ + base_at;
    char found[NAME_MAX + 1];
    int error = 0;
    if (find_in_any_case(folder, base, std::strlen(base), found, error)) {
        // The same length in another case: it fits where the base was.
        std::memcpy(path_ + base_at, found, std::strlen(found));
        return true;
    }
    // A folder that is not there or is no folder: the create says why.
    if (error == 0 || error == ENOENT || error == ENOTDIR) return true;
    return fail(error,
                "its folder cannot be listed, so a script of another case there "
                "cannot be looked for");
}

bool names_standard_output(const char* output) {
    if (std::strcmp(output, "-") == 0) return true;
    struct stat named {};
    struct stat out {};
    return stat(output, &named) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

// The script goes to standard output or a character device as it is, and
// otherwise to a new file that is put in place under the script's name
// once it holds the whole script: until then an old script stays as it
// was. A symbolic link is never written through nor replaced; an old
// script without any write permission bit is read-only, for root too, as
// DOS's read-only attribute binds every user.
bool PosixPlatform::create_file(const char* name) {
    // The run asks again only to empty what a failed write left under the
    // script's name, and nothing of this run's is ever there.
    if (sink_ != Sink::kNone) return false;
    if (to_stdout_) {
        copy_text(path_, "standard output", sizeof "standard output" - 1);
        sink_ = Sink::kStdout;
        file_ = STDOUT_FILENO;
        return true;
    }
    if (!choose_path(name)) return false;
    struct stat old {};
    if (lstat(path_, &old) != 0) return errno == ENOENT ? open_new_file() : fail(errno);
    if (S_ISLNK(old.st_mode)) {
        return fail(0, "a symbolic link, which the script is never written through");
    }
    if (S_ISCHR(old.st_mode)) return open_device();
    if (S_ISDIR(old.st_mode)) return fail(EISDIR);
    if (!S_ISREG(old.st_mode)) return fail(0, kNotAFile);
    if ((old.st_mode & 0222) == 0) return fail(EACCES);
    old_script_ = true;
    old_mode_ = old.st_mode & 07777;
    old_owner_ = old.st_uid;
    old_group_ = old.st_gid;
    return open_new_file();
}

// A character device such as /dev/null is written as it is. It is opened
// without blocking, so that a terminal line waits for no carrier, and then
// written blocking again.
bool PosixPlatform::open_device() {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
    const int fd = open(path_, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    struct stat status {};
    int error = fstat(fd, &status) != 0 ? errno : 0;
    if (error == 0 && !S_ISCHR(status.st_mode)) {
        close(fd);
        return fail(0, kNotAFile);  // put in the device's place since it was looked at
    }
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): fcntl takes its argument that way
    const int flags = error == 0 ? fcntl(fd, F_GETFL) : -1;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-signed-bitwise)
    if (error == 0 && (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)) error = errno;
    if (error != 0) {
        close(fd);
        return fail(error);
    }
    sink_ = Sink::kDevice;
    file_ = fd;
    return true;
}

// Creates the new file, under a name of its own beside the script's, with
// the old script's permission bits (and its owner and group, where the run
// may give them), or a new file's.
bool PosixPlatform::open_new_file() {
    const size_t base_at = base_of(path_);
    if (!copy_text(new_path_, path_, base_at) || base_at + sizeof kNewFileName > sizeof new_path_) {
        return fail(ENAMETOOLONG);
    }
    std::memcpy(new_path_ + base_at, kNewFileName, sizeof kNewFileName);
    const int fd = mkostemp(new_path_, O_CLOEXEC);
    struct stat status {};
    if (fd < 0 || fstat(fd, &status) != 0) {
        const int error = errno;
        if (fd >= 0) {
            // Created, but not to be told from another file: taken back now.
            close(fd);
            unlink(new_path_);
        }
        new_path_[0] = '\0';
        return fail(error);
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    sink_ = Sink::kNewFile;
    file_ = fd;
    take_old_owner_and_mode(fd, status);
    return true;
}

// Gives the new file what an old script had, or what a file created for
// the script would have: mkostemp makes it 0600. Where the system does not
// allow it (another user's file, a file system without owners), the file
// keeps what it has: it still holds the script.
void PosixPlatform::take_old_owner_and_mode(int fd, const struct stat& created) const {
    if (old_script_) {
        // The owner goes first: a change of owner clears the set-ID bits.
        const bool same_owner = created.st_uid == old_owner_ && created.st_gid == old_group_;
        if (!same_owner && fchown(fd, old_owner_, old_group_) != 0) {
            static_cast<void>(fchown(fd, static_cast<uid_t>(-1), old_group_));
        }
        static_cast<void>(fchmod(fd, old_mode_));
        return;
    }
    const mode_t mask = umask(0);
    umask(mask);
    static_cast<void>(fchmod(fd, 0666 & ~mask));
}

// A short write is resumed, so that a full disk or a size limit answers
// the next one with its reason.
bool PosixPlatform::write_file(const char* bytes, size_t count) {
    return write_all(file_, bytes, count) || fail(errno);
}

// Nothing is ever cut: standard output and devices keep what they hold,
// and nothing of a new file is under the script's name (remove_file takes
// it back whole).
bool PosixPlatform::empty_file() {
    return sink_ == Sink::kNewFile;
}

bool PosixPlatform::close_file() {
    const int fd = file_;
    file_ = -1;
    if (sink_ == Sink::kStdout || fd < 0) return true;
    return close(fd) == 0 || fail(errno);
}

// The new file is looked at again by its name, and must still be the one
// the run created; standard output and devices have no length to tell.
bool PosixPlatform::file_has_length(const char* /*name*/, size_t length) {
    if (sink_ != Sink::kNewFile) return true;
    struct stat status {};
    if (lstat(new_path_, &status) != 0) return fail(errno);
    const bool same = status.st_dev == device_ && status.st_ino == inode_;
    return (same && static_cast<size_t>(status.st_size) == length) || fail(EIO);
}

// The new file takes the script's name in one step. Over an old script the
// two names are exchanged and the old file then removed: a rename over an
// existing file makes ext4 force the new one's blocks to disk first, which
// costs more than the rest of a run. Where the file system cannot exchange
// names, or the old script has gone since, a rename does it.
bool PosixPlatform::put_in_place(const char* /*name*/) {
    if (sink_ != Sink::kNewFile) return true;
    if (old_script_ && renameat2(AT_FDCWD, new_path_, AT_FDCWD, path_, RENAME_EXCHANGE) == 0) {
        if (unlink(new_path_) != 0) {
            Message()
                .add("warning: the old ")
                .add(path_)
                .add(" is left as ")
                .add(new_path_)
                .add(": ")
                .add(std::strerror(errno))
                .say();
        }
        new_path_[0] = '\0';
        return true;
    }
    if (rename(new_path_, path_) != 0) return fail(errno);
    new_path_[0] = '\0';
    return true;
}

// Only the new file this run created is removed, and only while its name
// still holds it; the script's name, and whatever it holds, is never
// touched.
void PosixPlatform::remove_file(const char* /*name*/) {
    struct stat status {};
    if (sink_ != Sink::kNewFile || new_path_[0] == '\0' || lstat(new_path_, &status) != 0) return;
    if (status.st_dev == device_ && status.st_ino == inode_) unlink(new_path_);
}

// Messages go to standard error at once.
bool PosixPlatform::stdout_is_console() {
    return true;
}

void PosixPlatform::report(Failure failure) {
    const char* script = path_[0] != '\0' ? path_ : output_ != nullptr ? output_ : kScriptFileName;
    Message message;
    switch (failure) {
        case Failure::kCannotCreate:
        case Failure::kCannotWrite:
            message.add(failure == Failure::kCannotCreate ? "cannot create " : "cannot write ");
            message.add(script).add(": ");
            if (detail_ != nullptr) message.add(detail_).add(error_ != 0 ? ": " : "");
            if (error_ != 0) message.add(std::strerror(error_));
            break;
        case Failure::kInvalidPath:
            explain_refusal(target_, directory_, message);
            break;
    }
    message.say();
}

void PosixPlatform::end(int status) {
    if (status == kScriptWritten && warning_ != nullptr) Message().add(warning_).say();
    std::exit(status);
}

}  // namespace mklaunch

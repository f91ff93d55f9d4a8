#include "platform/posix/posix_platform.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "launcher/run.h"
#include "platform/posix/message.h"
#include "platform/posix/refusal.h"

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

bool PosixPlatform::fail(int error) {
    error_ = error;
    return false;
}

// The script's path: output_ or name, and where a file of that name in
// another case exists in its folder, that file's, so that DOSBox, which
// ignores case, never finds two scripts.
bool PosixPlatform::choose_path(const char* name) {
    const char* wanted = output_ != nullptr ? output_ : name;
    if (!copy_text(path_, wanted, std::strlen(wanted))) return fail(ENAMETOOLONG);
    const char* slash = std::strrchr(path_, '/');
    const size_t base_at = slash != nullptr ? static_cast<size_t>(slash - path_) + 1 : 0;
    char folder[PATH_MAX] = ".";
    if (base_at == 1) {
        copy_text(folder, "/", 1);
    } else if (base_at > 1) {
        copy_text(folder, path_, base_at - 1);
    }
    DIR* listing = opendir(folder);
    if (listing == nullptr) return true;  // the create then says why
    const char* base = path_ + base_at;
    bool exact = false;
    char other[NAME_MAX + 1] = "";
    for (const dirent* entry = readdir(listing); entry != nullptr; entry = readdir(listing)) {
        if (std::strcmp(entry->d_name, base) == 0) {
            exact = true;
        } else if (other[0] == '\0' && strcasecmp(entry->d_name, base) == 0) {
            copy_text(other, entry->d_name, std::strlen(entry->d_name));
        }
    }
    closedir(listing);
    // The same length in another case: it fits where the base was.
    if (!exact && other[0] != '\0') std::memcpy(path_ + base_at, other, std::strlen(other));
    return true;
}

namespace {

// An error of ours: a FIFO, socket or block device, which holds no script.
constexpr int kNotAFile = -1;

// The reason for an error.
const char* reason(int error) {
    return error == kNotAFile ? "not a regular file or character device" : std::strerror(error);
}

// Readies an existing file, opened without blocking, for the script.
// Without any write permission bit the file is read-only, for root too, as
// DOS's read-only attribute binds every user. A regular file is taken as it
// is, to be cut to the script's length when it is closed; a character device
// such as /dev/full is written as it is, blocking again. A FIFO, socket or
// block device cannot hold a script and is refused.
int ready_existing(int fd, bool& regular) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return errno;
    if ((status.st_mode & 0222) == 0) return EACCES;
    regular = S_ISREG(status.st_mode);
    if (regular) return 0;
    if (!S_ISCHR(status.st_mode)) return kNotAFile;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): fcntl takes its argument that way
    const int flags = fcntl(fd, F_GETFL);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-signed-bitwise)
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? 0 : errno;
}

}  // namespace

bool names_standard_output(const char* output) {
    if (std::strcmp(output, "-") == 0) return true;
    struct stat named {};
    struct stat out {};
    return stat(output, &named) == 0 && fstat(STDOUT_FILENO, &out) == 0 &&
           named.st_dev == out.st_dev && named.st_ino == out.st_ino;
}

bool PosixPlatform::create_file(const char* name) {
    if (to_stdout_) {
        copy_text(path_, "standard output", sizeof "standard output" - 1);
        file_ = STDOUT_FILENO;
        return true;
    }
    return choose_path(name) && open_script();
}

bool PosixPlatform::open_script() {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its mode that way
    int fd = open(path_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        file_ = fd;
        cut_at_close_ = false;
        return remember_file();
    }
    if (errno != EEXIST) return fail(errno);

    // An existing file is opened without O_TRUNC, so that one which refuses
    // writing keeps its content, and without blocking, so that a FIFO with
    // no reader fails at once instead of waiting for one.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
    fd = open(path_, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(errno == ENXIO ? kNotAFile : errno);
    bool regular = false;
    const int error = ready_existing(fd, regular);
    if (error != 0) {
        close(fd);
        return fail(error);
    }
    file_ = fd;
    cut_at_close_ = regular;
    return remember_file();
}

// Notes which file the descriptor is, so that a failed run removes that
// one only.
bool PosixPlatform::remember_file() {
    struct stat status {};
    if (fstat(file_, &status) != 0) {
        const int error = errno;
        close(file_);
        file_ = -1;
        return fail(error);
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
    return true;
}

bool PosixPlatform::write_file(const char* bytes, size_t count) {
    // A short write is resumed, so that a full disk or a size limit
    // answers the next one with its reason.
    while (count > 0) {
        const ssize_t written = write(file_, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return fail(errno);
        if (written == 0) return fail(ENOSPC);
        written_ += static_cast<size_t>(written);
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool PosixPlatform::empty_file() {
    written_ = 0;
    return ftruncate(file_, 0) == 0;
}

bool PosixPlatform::close_file() {
    const int fd = file_;
    file_ = -1;
    if (to_stdout_) return true;
    // An existing file is overwritten and only then cut to the script's
    // length: emptying it first makes ext4 force its blocks to disk at the
    // close, which costs more than all the rest of a run.
    const bool cut = !cut_at_close_ || ftruncate(fd, static_cast<off_t>(written_)) == 0;
    const int cut_error = errno;
    cut_at_close_ = false;
    written_ = 0;
    if (close(fd) != 0) return fail(errno);
    return cut || fail(cut_error);
}

// A regular file is looked at again by its name; standard output and
// devices have no length to tell.
bool PosixPlatform::file_has_length(const char* /*name*/, size_t length) {
    struct stat status {};
    if (to_stdout_) return true;
    if (stat(path_, &status) != 0) return fail(errno);
    if (!S_ISREG(status.st_mode)) return true;
    return static_cast<size_t>(status.st_size) == length || fail(EIO);
}

// Only the regular file that path_ itself names and that the run wrote is
// removed. A regular file reached through a symbolic link was emptied
// through the descriptor and stays, as does the link; a device, or what
// was put in its place since, is never touched.
void PosixPlatform::remove_file(const char* /*name*/) {
    struct stat status {};
    if (to_stdout_ || lstat(path_, &status) != 0) return;
    if (S_ISREG(status.st_mode) && status.st_dev == device_ && status.st_ino == inode_) {
        unlink(path_);
    }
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
            message.add("cannot create ").add(script).add(": ").add(reason(error_));
            break;
        case Failure::kCannotWrite:
            message.add("cannot write ").add(script).add(": ").add(reason(error_));
            break;
        case Failure::kInvalidPath:
            explain_refusal(target_, directory_, message);
            break;
    }
    message.say();
}

bool write_all(int fd, const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

void PosixPlatform::end(int status) {
    if (status == kScriptWritten && warning_ != nullptr) Message().add(warning_).say();
    std::exit(status);
}

}  // namespace mklaunch

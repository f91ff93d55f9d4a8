#include "platform/posix/posix_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace mklaunch {

char PosixPlatform::current_drive_letter() {
    return 'C';
}

bool PosixPlatform::current_directory(char* dir, size_t capacity) {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr || cwd[0] != '/') return false;
    const char* rest = cwd + 1;
    const size_t length = std::strlen(rest);
    // A backslash inside a host name would read as a separator in DOS form.
    if (length >= capacity || std::strchr(rest, '\\') != nullptr) return false;
    for (size_t i = 0; i <= length; ++i) dir[i] = rest[i] == '/' ? '\\' : rest[i];
    return true;
}

namespace {

// Readies an existing file, opened without blocking, for the script.
// Without any write permission bit the file is read-only, for root too, as
// DOS's read-only attribute binds every user. A regular file is taken as it
// is, to be cut to the script's length when it is closed; a character device
// such as /dev/full is written as it is, blocking again. A FIFO, socket or
// block device cannot hold a script and is refused.
bool ready_existing(int fd, bool& regular) {
    struct stat status {};
    if (fstat(fd, &status) != 0 || (status.st_mode & 0222) == 0) return false;
    regular = S_ISREG(status.st_mode);
    if (regular) return true;
    if (!S_ISCHR(status.st_mode)) return false;
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): fcntl takes its argument that way
    const int flags = fcntl(fd, F_GETFL);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg,hicpp-signed-bitwise)
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

bool PosixPlatform::create_file(const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its mode that way
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        file_ = fd;
        cut_at_close_ = false;
        return true;
    }
    if (errno != EEXIST) return false;

    // An existing file is opened without O_TRUNC, so that one which refuses
    // writing keeps its content, and without blocking, so that a FIFO with
    // no reader fails at once instead of waiting for one.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg)
    fd = open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool regular = false;
    if (!ready_existing(fd, regular)) {
        close(fd);
        return false;
    }
    file_ = fd;
    cut_at_close_ = regular;
    return true;
}

bool PosixPlatform::write_file(const char* bytes, size_t count) {
    ssize_t written = 0;
    do {
        written = write(file_, bytes, count);
    } while (written < 0 && errno == EINTR);
    if (written < 0) return false;
    written_ += static_cast<size_t>(written);
    return static_cast<size_t>(written) == count;
}

bool PosixPlatform::empty_file() {
    written_ = 0;
    return ftruncate(file_, 0) == 0;
}

bool PosixPlatform::close_file() {
    const int fd = file_;
    file_ = -1;
    // An existing file is overwritten and only then cut to the script's
    // length: emptying it first makes ext4 force its blocks to disk at the
    // close, which costs more than all the rest of a run.
    const bool cut = !cut_at_close_ || ftruncate(fd, static_cast<off_t>(written_)) == 0;
    cut_at_close_ = false;
    written_ = 0;
    const bool closed = close(fd) == 0;
    return cut && closed;
}

void PosixPlatform::remove_file(const char* name) {
    unlink(name);
}

bool PosixPlatform::stdout_is_console() {
    return isatty(STDOUT_FILENO) == 1;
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

void PosixPlatform::write_stdout(const char* bytes, size_t count) {
    // Should the message not get out, the exit status still tells.
    write_all(STDOUT_FILENO, bytes, count);
}

void PosixPlatform::end(int status) {
    std::exit(status);
}

}  // namespace mklaunch

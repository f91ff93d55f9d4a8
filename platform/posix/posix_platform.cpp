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

bool PosixPlatform::create_file(const char* name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its mode that way
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        file_ = fd;
        return true;
    }
    if (errno != EEXIST) return false;

    // An existing file is opened without O_TRUNC, so that one which refuses
    // writing keeps its content.
    fd = open(name, O_WRONLY | O_CLOEXEC);  // NOLINT(cppcoreguidelines-pro-type-vararg)
    if (fd < 0) return false;
    struct stat status {};
    // Without any write permission bit the file is read-only, for root too,
    // as DOS's read-only attribute binds every user.
    const bool usable = fstat(fd, &status) == 0 && (status.st_mode & 0222) != 0 &&
                        (!S_ISREG(status.st_mode) || ftruncate(fd, 0) == 0);
    if (!usable) {
        close(fd);
        return false;
    }
    file_ = fd;
    return true;
}

bool PosixPlatform::write_file(const char* bytes, size_t count) {
    ssize_t written = 0;
    do {
        written = write(file_, bytes, count);
    } while (written < 0 && errno == EINTR);
    return written >= 0 && static_cast<size_t>(written) == count;
}

bool PosixPlatform::close_file() {
    const int fd = file_;
    file_ = -1;
    return close(fd) == 0;
}

void PosixPlatform::remove_file(const char* name) {
    unlink(name);
}

bool PosixPlatform::stdout_is_console() {
    return isatty(STDOUT_FILENO) == 1;
}

void PosixPlatform::write_stdout(const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t written = write(STDOUT_FILENO, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // nowhere left to say anything
        bytes += written;
        count -= static_cast<size_t>(written);
    }
}

void PosixPlatform::end(int status) {
    std::exit(status);
}

}  // namespace mklaunch

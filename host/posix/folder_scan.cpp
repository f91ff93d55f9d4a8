#include "host/posix/folder_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/posix/file_kind.h"

namespace mklaunch {

namespace {

int open_folder(const char* folder) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
    return open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

#if defined(MKLAUNCH_HAVE_GETDENTS64) || defined(_DIRENT_HAVE_D_TYPE)
// The kind a listing's type gives, kMissing for one that it does not know.
FileKind kind_of_type(unsigned char type) {
    return type == DT_UNKNOWN ? FileKind::kMissing
                              : kind_of_mode(static_cast<mode_t>(DTTOIF(type)));
}
#endif

}  // namespace

#ifdef MKLAUNCH_HAVE_GETDENTS64

// The buffer is the system's to fill.
// cppcheck-suppress uninitMemberVar
FolderScan::FolderScan(const char* folder)  // NOLINT(cppcoreguidelines-pro-type-member-init)
    : fd_(open_folder(folder)) {
    if (fd_ < 0) error_ = errno;
}

FolderScan::~FolderScan() {
    if (fd_ >= 0) close(fd_);
}

const char* FolderScan::next() {
    while (fd_ >= 0) {
        if (at_ == filled_) {
            const ssize_t got = getdents64(fd_, buffer_, sizeof buffer_);
            if (got <= 0) {
                if (got < 0) error_ = errno;
                return nullptr;
            }
            filled_ = static_cast<size_t>(got);
            at_ = 0;
        }
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the system's record
        const auto* entry = reinterpret_cast<const dirent64*>(buffer_ + at_);
        at_ += entry->d_reclen;
        const char* name = entry->d_name;
        listed_ = kind_of_type(entry->d_type);
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) return name;
    }
    return nullptr;
}

#else

FolderScan::FolderScan(const char* folder) : fd_(open_folder(folder)) {
    if (fd_ < 0) {
        error_ = errno;
        return;
    }
    dir_ = fdopendir(fd_);
    if (dir_ == nullptr) {
        error_ = errno;
        close(fd_);
        fd_ = -1;
    }
}

FolderScan::~FolderScan() {
    // closedir closes the descriptor it was opened on.
    if (dir_ != nullptr) closedir(dir_);
}

const char* FolderScan::next() {
    while (dir_ != nullptr) {
        // readdir tells its end from a failure only by errno.
        errno = 0;
        const dirent* entry = readdir(dir_);
        if (entry == nullptr) {
            error_ = errno;
            return nullptr;
        }
        const char* name = entry->d_name;
#ifdef _DIRENT_HAVE_D_TYPE
        listed_ = kind_of_type(entry->d_type);
#endif
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) return name;
    }
    return nullptr;
}

#endif

}  // namespace mklaunch

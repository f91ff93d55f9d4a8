// The names in a host folder. With Linux's getdents64 (where configure
// found it: MKLAUNCH_HAVE_GETDENTS64) they are read straight from the
// system into a buffer of its own: no allocation, so a run that lists a
// folder or two starts no memory allocator. Elsewhere POSIX's readdir
// reads them.
#ifndef MKLAUNCH_HOST_POSIX_FOLDER_SCAN_H
#define MKLAUNCH_HOST_POSIX_FOLDER_SCAN_H

#include <dirent.h>
#include <stddef.h>

#include "host/host.h"

namespace mklaunch {

class FolderScan {
public:
    // Opens folder for listing; error() tells when it cannot be.
    explicit FolderScan(const char* folder);
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;
    FolderScan(FolderScan&&) = delete;
    FolderScan& operator=(FolderScan&&) = delete;

    // The next name, "." and ".." left out; null at the end of the listing
    // or when it cannot be read on.
    const char* next();

    // The kind the listing gives the last name itself, kMissing where it
    // does not tell.
    [[nodiscard]] FileKind listed_kind() const { return listed_; }

    // 0, or the errno of a folder that could not be opened or read.
    [[nodiscard]] int error() const { return error_; }

private:
    int fd_;
    int error_ = 0;
    FileKind listed_ = FileKind::kMissing;
#ifdef MKLAUNCH_HAVE_GETDENTS64
    size_t filled_ = 0;  // bytes of entries in buffer_
    size_t at_ = 0;      // where the next entry starts
    // A page: a folder of about a hundred names comes in one call. A
    // listing's frame lies under the run's deepest calls, where a larger
    // buffer would cost the stack a page more than a long folder's extra
    // calls save.
    alignas(8) char buffer_[4096];
#else
    DIR* dir_ = nullptr;
#endif
};

}  // namespace mklaunch

#endif

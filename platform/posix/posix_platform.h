// The host system, standing in for DOS as DOSBox shows it: the run's drive
// and directory are given, and the script goes to a host file.
#ifndef MKLAUNCH_PLATFORM_POSIX_POSIX_PLATFORM_H
#define MKLAUNCH_PLATFORM_POSIX_POSIX_PLATFORM_H

#include <limits.h>

#include "platform/platform.h"

namespace mklaunch {

// Writes all count bytes to fd, resuming after interruptions and partial
// writes. False when a write fails.
bool write_all(int fd, const char* bytes, size_t count);

class PosixPlatform final : public Platform {
public:
    // drive and directory are where the run is in DOS ("MENU\SUB", empty at
    // the root). output is the script's host path in place of the name the
    // run gives, "-" for standard output, or null for that name in the
    // working directory.
    PosixPlatform(char drive, const char* directory, const char* output)
        : drive_(drive), directory_(directory), output_(output) {}

    char current_drive_letter() override;
    bool current_directory(char* dir, size_t capacity) override;
    bool create_file(const char* name) override;
    bool write_file(const char* bytes, size_t count) override;
    bool empty_file() override;
    bool close_file() override;
    void remove_file(const char* name) override;
    bool stdout_is_console() override;
    void report(Failure failure) override;
    [[noreturn]] void end(int status) override;

private:
    bool choose_path(const char* name);
    bool open_script();
    bool fail(int error);

    const char drive_;
    const char* const directory_;
    const char* const output_;
    char path_[PATH_MAX] = {};  // the script's, once chosen
    int file_ = -1;
    bool to_stdout_ = false;
    bool cut_at_close_ = false;  // an existing file, to be cut to written_ at the close
    size_t written_ = 0;         // bytes written to file_
    int error_ = 0;              // errno of the operation that failed
};

}  // namespace mklaunch

#endif

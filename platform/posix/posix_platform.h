// The host system, standing in for DOS: the file-system root is drive C:.
#ifndef MKLAUNCH_PLATFORM_POSIX_POSIX_PLATFORM_H
#define MKLAUNCH_PLATFORM_POSIX_POSIX_PLATFORM_H

#include "platform/platform.h"

namespace mklaunch {

// Writes all count bytes to fd, resuming after interruptions and partial
// writes. False when a write fails.
bool write_all(int fd, const char* bytes, size_t count);

class PosixPlatform final : public Platform {
public:
    char current_drive_letter() override;
    bool current_directory(char* dir, size_t capacity) override;
    bool create_file(const char* name) override;
    bool write_file(const char* bytes, size_t count) override;
    bool empty_file() override;
    bool close_file() override;
    void remove_file(const char* name) override;
    bool stdout_is_console() override;
    void write_stdout(const char* bytes, size_t count) override;
    [[noreturn]] void end(int status) override;

private:
    int file_ = -1;
    bool cut_at_close_ = false;  // an existing file, to be cut to written_ at the close
    size_t written_ = 0;         // bytes written to file_
};

}  // namespace mklaunch

#endif

// MS-DOS, through the services of interrupt 21h.
#ifndef MKLAUNCH_PLATFORM_DOS_DOS_PLATFORM_H
#define MKLAUNCH_PLATFORM_DOS_DOS_PLATFORM_H

#include <stdint.h>

#include "platform/platform.h"

namespace mklaunch {

class DosPlatform final : public Platform {
public:
    // The handle of no file. DOS gives out the lowest free handle, so the
    // script's may be 0 when the caller closed standard input.
    static constexpr uint16_t kNoFile = 0xffff;

    char current_drive_letter() override;
    bool current_directory(char* dir, size_t capacity) override;
    bool create_file(const char* name) override;
    bool write_file(const char* bytes, size_t count) override;
    bool empty_file() override;
    bool close_file() override;
    bool file_has_length(const char* name, size_t length) override;
    void remove_file(const char* name) override;
    bool stdout_is_console() override;
    void report(Failure failure) override;
    static void write_stdout(const char* bytes, size_t count);
    [[noreturn]] void end(int status) override;

private:
    bool create_with_attributes();

    const char* name_ = nullptr;  // of the file create_file opened
    uint16_t attributes_ = 0;     // it is created with, should it need creating again
    uint16_t file_ = kNoFile;     // its handle
};

}  // namespace mklaunch

#endif

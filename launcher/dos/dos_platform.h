// MS-DOS, through the services of interrupt 21h. A DOS build has this one
// platform, so its operations are static and its state lies at fixed
// addresses: no object is passed to them.
#ifndef MKLAUNCH_LAUNCHER_DOS_DOS_PLATFORM_H
#define MKLAUNCH_LAUNCHER_DOS_DOS_PLATFORM_H

#include <stddef.h>
#include <stdint.h>

#include "launcher/platform.h"

namespace mklaunch {

class DosPlatform final {
public:
    // The handle of no file. DOS gives out the lowest free handle, so the
    // script's may be 0 when the caller closed standard input.
    static constexpr uint16_t kNoFile = 0xffff;

    static char current_drive_letter();
    static bool current_directory(char* dir, size_t capacity);
    static bool create_file(const char* name);
    static bool write_file(const char* bytes, size_t count);
    static bool empty_file();
    static bool close_file();
    static bool file_has_length(const char* name, size_t length);
    // The script is written in place: DOS has no rename over a file.
    static bool put_in_place(const char* /*name*/) { return true; }
    static void remove_file(const char* name);
    static bool stdout_is_console();
    static void report(Failure failure);
    static void write_stdout(const char* bytes, size_t count);
    [[noreturn]] static void end(int status);

private:
    static bool create_with_attributes();

    // One program, one platform: its state lies at fixed addresses.
    // NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
    static inline uint16_t name_ = 0;        // the file create_file opened, by its name's offset
    static inline uint16_t attributes_ = 0;  // it is created with, should it need creating again
    static inline uint16_t file_ = kNoFile;  // its handle
    // NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)
};

}  // namespace mklaunch

#endif

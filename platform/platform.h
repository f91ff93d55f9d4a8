// The few operating-system services a run needs. The launcher is written
// against this interface only; each system provides one implementation.
#ifndef MKLAUNCH_PLATFORM_PLATFORM_H
#define MKLAUNCH_PLATFORM_PLATFORM_H

#include <stddef.h>

namespace mklaunch {

// Why a run ends without a script.
enum class Failure {
    kCannotCreate,  // the file cannot be created or opened, or the directory told
    kCannotWrite,   // a write or the close failed; the file was taken back
    kInvalidPath,   // the path or the current directory would change the script
};

class Platform {
public:
    // The current drive as an upper-case letter.
    virtual char current_drive_letter() = 0;

    // The current directory of the current drive in DOS form, without drive
    // and leading backslash ("WORK\SUB", empty at the root), NUL-terminated
    // in dir. False when it cannot be told or does not fit in capacity bytes.
    virtual bool current_directory(char* dir, size_t capacity) = 0;

    // Opens the named file in the current directory for writing, emptying an
    // existing one and creating an absent one. False, with the file left as
    // it was, when it cannot be done (read-only file, directory, ...).
    virtual bool create_file(const char* name) = 0;

    // Writes all count bytes to the file opened by create_file. False on a
    // failed or short write.
    virtual bool write_file(const char* bytes, size_t count) = 0;

    // Cuts the file opened by create_file to length 0; used before taking
    // back an incomplete one, so that what a failed removal leaves behind
    // runs nothing. False when it cannot be done (a device has no length).
    virtual bool empty_file() = 0;

    // Closes the file opened by create_file. False when the close fails.
    virtual bool close_file() = 0;

    // Whether the named file, closed, holds exactly length bytes, as read
    // back from the system: a host that buffers the bytes, answers the
    // write as done and loses them at a close it does not check (DOSBox on
    // a full disk) then shows the true length. False when it does not, or
    // when the file cannot be opened again to tell.
    virtual bool file_has_length(const char* name, size_t length) = 0;

    // Deletes the named file; used to take back an incomplete one.
    virtual void remove_file(const char* name) = 0;

    // Whether standard output is a character device rather than a file:
    // a report is then given at once, else when the process ends.
    virtual bool stdout_is_console() = 0;

    // Tells the user why the run failed, in the system's words: on DOS its
    // message (dos_message) on standard output.
    virtual void report(Failure failure) = 0;

    // Ends the process with the given exit status. The real systems do not
    // return from it; the test double does.
    virtual void end(int status) = 0;

protected:
    Platform() = default;
    ~Platform() = default;
    Platform(const Platform&) = default;
    Platform& operator=(const Platform&) = default;
    Platform(Platform&&) = default;
    Platform& operator=(Platform&&) = default;
};

}  // namespace mklaunch

#endif

// The host system, standing in for DOS as DOSBox shows it: the run's drive
// and directory are given, and the script goes to a host file.
#ifndef MKLAUNCH_PLATFORM_POSIX_POSIX_PLATFORM_H
#define MKLAUNCH_PLATFORM_POSIX_POSIX_PLATFORM_H

#include <limits.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/platform.h"

namespace mklaunch {

// Whether output (-o's value) means standard output: "-", or a name of
// the file that standard output already is (/dev/stdout, /dev/fd/1, the
// file it was redirected to). The script then goes out where the caller's
// redirection put it, never reopened at offset 0 nor cut.
bool names_standard_output(const char* output);

class PosixPlatform final {
public:
    // drive and directory are where the run is in DOS ("MENU\SUB", empty at
    // the root). output is the script's host path in place of the name the
    // run gives, or null for that name in the working directory; to_stdout
    // says that it means standard output (names_standard_output). target is
    // the DOS path the run is given, for the reason of a refusal.
    PosixPlatform(char drive, const char* directory, const char* output, bool to_stdout,
                  const char* target)
        : drive_(drive),
          directory_(directory),
          output_(output),
          target_(target),
          to_stdout_(to_stdout) {}

    [[nodiscard]] char current_drive_letter() const;
    bool current_directory(char* dir, size_t capacity);
    bool create_file(const char* name);
    bool write_file(const char* bytes, size_t count);
    bool empty_file();
    bool close_file();
    bool file_has_length(const char* name, size_t length);
    bool put_in_place(const char* name);
    void remove_file(const char* name);
    static bool stdout_is_console();
    void report(Failure failure);
    [[noreturn]] void end(int status);

    // A warning (without "mklaunch: ") to give once the script is written.
    void warn_when_written(const char* warning) { warning_ = warning; }

private:
    // Where the script's bytes go.
    enum class Sink {
        kNone,     // nothing opened yet
        kStdout,   // standard output, where the caller's redirection put it
        kDevice,   // a character device, written in place
        kNewFile,  // a new file beside the script's name, put in its place at the end
    };

    bool choose_path(const char* name);
    bool open_device();
    bool open_new_file();
    void take_old_owner_and_mode(int fd, const struct stat& created) const;
    bool fail(int error, const char* detail = nullptr);

    const char drive_;
    const char* const directory_;
    const char* const output_;
    const char* const target_;
    const char* warning_ = nullptr;
    char path_[PATH_MAX] = {};      // the script's name, once chosen
    char new_path_[PATH_MAX] = {};  // the new file's, while it is not in place
    Sink sink_ = Sink::kNone;
    int file_ = -1;
    dev_t device_ = 0;  // of the new file, to remove only that one
    ino_t inode_ = 0;
    bool old_script_ = false;  // a regular file is at path_, to be replaced
    mode_t old_mode_ = 0;
    uid_t old_owner_ = 0;
    gid_t old_group_ = 0;
    const bool to_stdout_;
    int error_ = 0;                 // errno of the operation that failed, if any
    const char* detail_ = nullptr;  // our own words for what failed, if any
};

}  // namespace mklaunch

#endif

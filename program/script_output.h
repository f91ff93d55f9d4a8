// The run's system as the launcher sees it: DOS as DOSBox shows it, the
// run's drive and directory given, and the script going to a host file
// through the host's operations.
#ifndef MKLAUNCH_PROGRAM_SCRIPT_OUTPUT_H
#define MKLAUNCH_PROGRAM_SCRIPT_OUTPUT_H

#include <stddef.h>

#include "host/host.h"
#include "host/text.h"
#include "launcher/platform.h"
#include "program/files_read.h"

namespace mklaunch {

class ScriptOutput final {
public:
    // drive and directory are where the run is in DOS ("MENU\SUB", empty at
    // the root). output is the script's host path as typed in place of the
    // name the run gives, or null for that name in the working directory;
    // to_stdout says that it means standard output. target is the DOS path
    // the run is given, for the reason of a refusal.
    // files_read are the files the script never takes the place of.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    ScriptOutput(char drive, const char* directory, const char* output, bool to_stdout,
                 const char* target, const FilesRead& files_read)
        : drive_(drive),
          directory_(directory),
          output_(output),
          target_(target),
          files_read_(files_read),
          to_stdout_(to_stdout) {
        // The folder's path and the name are not zero-filled, which would
        // touch every page of them: each is read only once written.
        name_[0] = '\0';
        folder_.path[0] = '\0';
    }

    [[nodiscard]] char current_drive_letter() const { return drive_; }
    bool current_directory(char* dir, size_t capacity);
    bool create_file(const char* name);
    bool write_file(const char* bytes, size_t count);
    static bool empty_file();
    bool close_file();
    bool file_has_length(const char* name, size_t length);
    bool put_in_place(const char* name);
    void remove_file(const char* name);
    static bool stdout_is_console() { return true; }  // messages go to standard error at once
    void report(Failure failure);
    void end(int status);

    // A warning (without "mklaunch: ") to give once the script is written.
    void warn_when_written(const char* warning) { warning_ = warning; }

private:
    // Where the script goes.
    enum class Sink { kNone, kStdout, kDevice, kNewFile };

    bool choose_path(const char* name);
    bool take_over(const FileStatus& found);
    bool whole_path(HostPath& path) const;
    [[nodiscard, gnu::noinline]] FileKind kind_by_path() const;
    [[gnu::noinline]] bool open_device();
    bool create_new_file(const FileStatus& old);
    bool fail(int error, const char* detail = nullptr);

    const char drive_;
    const char* const directory_;
    const char* const output_;
    const char* const target_;
    const FilesRead& files_read_;
    const char* warning_ = nullptr;
    Text path_;  // the script's name as typed, once chosen
    Sink sink_ = Sink::kNone;
    const bool to_stdout_;
    File file_;
    // The script's folder in the one form (its path, then the folder
    // opened at it) and its name there; for a new file, the new file
    // beside it (with no name once it has taken the script's), and whether
    // an old script is to be replaced.
    Folder folder_;
    char name_[kHostNameMax];
    NewFile new_file_;
    bool replaces_ = false;
    int error_ = 0;  // the system's code for what failed, if any
    Text detail_;    // our own words for what failed, if any
};

}  // namespace mklaunch

#endif

// One run of the program: from the target path to the written script and
// the exit status.
#ifndef MKLAUNCH_LAUNCHER_RUN_H
#define MKLAUNCH_LAUNCHER_RUN_H

#include "launcher/platform.h"
#include "launcher/script.h"
#include "pathsplit/path_split.h"

namespace mklaunch {

// The file the run writes, in the current directory.
constexpr char kScriptFileName[] = "PROCESS.BAT";

// Exit statuses.
constexpr int kScriptWritten = 0;
constexpr int kScriptNotWritten = 1;

namespace detail {

// The one report a run may make: given at once on a console, held until
// the process ends when standard output is redirected to a file.
template <typename Os>
class Console {
public:
    explicit Console(Os& os) : os_(os), immediate_(os.stdout_is_console()) {}

    void report(Failure failure) {
        if (immediate_) {
            os_.report(failure);
        } else {
            held_ = true;
            pending_ = failure;
        }
    }

    void flush() {
        if (held_) os_.report(pending_);
    }

private:
    Os& os_;
    const bool immediate_;
    bool held_ = false;
    Failure pending_{};
};

// Writes the script and tells whether it did, having reported a failure.
template <typename Os>
bool write_launcher(Os& os, Console<Os>& console, const char* target_path) {
    // The run's buffers are static: trivial objects, zeroed before the
    // program starts, that no code sets up, at fixed addresses, which the
    // DOS program reaches with shorter instructions than its stack.
    // NOLINTBEGIN(bugprone-dynamic-static-initializers)
    static PathParts target;
    static char current_dir[kCurrentDirCapacity];
    static Script script;
    // NOLINTEND(bugprone-dynamic-static-initializers)
    target = split_path(target_path);

    // Everything the script needs is gathered and checked before the file is
    // touched, so a refused run leaves an existing script as it was.
    if (!os.current_directory(current_dir, sizeof current_dir)) {
        console.report(Failure::kCannotCreate);
        return false;
    }
    script.clear();
    if (!compose_script(script, target, os.current_drive_letter(), current_dir)) {
        console.report(Failure::kInvalidPath);
        return false;
    }

    if (!os.create_file(kScriptFileName)) {
        console.report(Failure::kCannotCreate);
        return false;
    }
    const bool written = os.write_file(script.bytes(), script.size());
    if (!written) os.empty_file();
    const bool closed = os.close_file();
    if (written && closed && os.file_has_length(kScriptFileName, script.size()) &&
        os.put_in_place(kScriptFileName)) {
        return true;
    }

    // A partial script would run some of its lines. It is emptied before it
    // is removed, so that a removal that fails leaves a file that runs
    // nothing. A failed close, or a system that lost bytes at the close,
    // may have left any part of it, so the file is opened once more to be
    // emptied; only a failed write with a good close emptied it already. A
    // platform whose file takes the script's name only in put_in_place has
    // nothing under that name to empty, and declines that second create.
    console.report(Failure::kCannotWrite);
    if ((written || !closed) && os.create_file(kScriptFileName)) os.close_file();
    os.remove_file(kScriptFileName);
    return false;
}

}  // namespace detail

// Writes the launcher script for target_path (null when the command line
// has no argument) and ends the process through os.end. Returns the exit
// status for platforms whose end returns. Os offers the operations that
// launcher/platform.h lists.
template <typename Os>
int run(Os& os, const char* target_path) {
    detail::Console<Os> console(os);
    const int status =
        detail::write_launcher(os, console, target_path) ? kScriptWritten : kScriptNotWritten;
    console.flush();
    os.end(status);
    return status;
}

}  // namespace mklaunch

#endif

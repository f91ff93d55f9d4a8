#include "launcher/run.h"

#include "launcher/script.h"
#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

// The one report a run may make: given at once on a console, held until
// the process ends when standard output is redirected to a file.
class Console {
public:
    explicit Console(Platform& os) : os_(os), immediate_(os.stdout_is_console()) {}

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
    Platform& os_;
    const bool immediate_;
    bool held_ = false;
    Failure pending_{};
};

// Writes the script and returns the exit status, having reported a failure.
int write_launcher(Platform& os, Console& console, const char* target_path) {
    const PathParts target = split_path(target_path);

    // Everything the script needs is gathered and checked before the file is
    // touched, so a refused run leaves an existing script as it was.
    char current_dir[kCurrentDirCapacity];
    if (!os.current_directory(current_dir, sizeof current_dir)) {
        console.report(Failure::kCannotCreate);
        return kScriptNotWritten;
    }
    current_dir[sizeof current_dir - 1] = '\0';
    Script script;
    if (!compose_script(script, target, os.current_drive_letter(), current_dir)) {
        console.report(Failure::kInvalidPath);
        return kScriptNotWritten;
    }

    if (!os.create_file(kScriptFileName)) {
        console.report(Failure::kCannotCreate);
        return kScriptNotWritten;
    }
    const bool written = os.write_file(script.bytes(), script.size());
    if (!written) os.empty_file();
    const bool closed = os.close_file();
    if (written && closed && os.file_has_length(kScriptFileName, script.size())) {
        return kScriptWritten;
    }

    // A partial script would run some of its lines. It is emptied before it
    // is removed, so that a removal that fails leaves a file that runs
    // nothing. A failed close, or a host that lost bytes at the close, may
    // have left any part of it, so the file is opened once more to be
    // emptied; only a failed write with a good close emptied it already.
    console.report(Failure::kCannotWrite);
    if ((written || !closed) && os.create_file(kScriptFileName)) os.close_file();
    os.remove_file(kScriptFileName);
    return kScriptNotWritten;
}

}  // namespace

int run(Platform& os, const char* target_path) {
    Console console(os);
    const int status = write_launcher(os, console, target_path);
    console.flush();
    os.end(status);
    return status;
}

}  // namespace mklaunch

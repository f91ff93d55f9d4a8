#include "launcher/run.h"

#include "launcher/script.h"
#include "launcher/text_buffer.h"
#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

constexpr char kCreateFailed[] = "\n\aError encountered trying to create PROCESS.BAT!!\n";
constexpr char kWriteFailed[] = "\n\aError encountered trying to write PROCESS.BAT!!\n";
constexpr char kInvalidCharacter[] = "\n\aInvalid character in path; PROCESS.BAT not written!!\n";

// Standard output as a text stream, for the one message a run may have:
// written at once on a console, held until the process ends when it is
// redirected to a file.
class Console {
public:
    explicit Console(Platform& os) : os_(os), immediate_(os.stdout_is_console()) {}

    void report(const char* message) {
        pending_ = message;
        if (immediate_) flush();
    }

    void flush() {
        if (pending_ == nullptr) return;
        // Room for the longest message and a CR before each of its two line feeds.
        TextBuffer<sizeof kInvalidCharacter + 2> text;
        text.put(pending_);
        os_.write_stdout(text.bytes(), text.size());
        pending_ = nullptr;
    }

private:
    Platform& os_;
    const bool immediate_;
    const char* pending_ = nullptr;
};

// Writes the script and returns the exit status, having reported a failure.
int write_launcher(Platform& os, Console& console, const char* target_path) {
    const PathParts target = split_path(target_path);

    // Everything the script needs is gathered and checked before the file is
    // touched, so a refused run leaves an existing script as it was.
    char current_dir[kCurrentDirCapacity];
    if (!os.current_directory(current_dir, sizeof current_dir)) {
        console.report(kCreateFailed);
        return kScriptNotWritten;
    }
    current_dir[sizeof current_dir - 1] = '\0';
    Script script;
    if (!compose_script(script, target, os.current_drive_letter(), current_dir)) {
        console.report(kInvalidCharacter);
        return kScriptNotWritten;
    }

    if (!os.create_file(kScriptFileName)) {
        console.report(kCreateFailed);
        return kScriptNotWritten;
    }
    const bool written = os.write_file(script.bytes(), script.size());
    const bool closed = os.close_file();
    if (!written || !closed) {
        // A partial script would run some of its lines; take it back.
        console.report(kWriteFailed);
        os.remove_file(kScriptFileName);
        return kScriptNotWritten;
    }
    return kScriptWritten;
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

#include "program/program.h"

#include <cstring>
#include <string_view>

#include "dosbox/dos_names.h"
#include "dosbox/dos_target.h"
#include "dosbox/dosbox_drives.h"
#include "host/host.h"
#include "host/host_path.h"
#include "host/text.h"
#include "launcher/run.h"
#include "program/drive_sources.h"
#include "program/message.h"
#include "program/options.h"
#include "program/script_output.h"
#include "version.h"

namespace mklaunch {
namespace {

constexpr char kUsage[] =
    "usage: mklaunch [--dosbox NAME] [--conf FILE]... [-m X:DIR]... [-o FILE]\n"
    "                -f HOSTPATH | [--] [drive:][path]filename\n"
    "       mklaunch [--dosbox NAME] [--conf FILE]... [-m X:DIR]... --mounts\n"
    "       mklaunch -h | --help | /? | --version\n"
    "\n"
    "Writes PROCESS.BAT into the working directory: a DOS batch file that changes\n"
    "to the file's drive and directory in DOSBox, runs korvid on the file and\n"
    "changes back to the working directory. The drives are the folders that the\n"
    "MOUNT lines of DOSBox's own configuration name (DOSBox 0.74-3's, DOSBox\n"
    "Staging's or DOSBox-X's, whichever mounts a drive), unless --conf or -m\n"
    "names others. The working directory must lie on one, every name below its\n"
    "folder a DOS 8.3 name.\n"
    "\n"
    "  -f, --file=HOSTPATH  the target as a host file, turned into its DOS path\n"
    "      --conf=FILE      take the drives from the MOUNT lines of FILE's\n"
    "                       [autoexec] section (repeatable, read in order)\n"
    "      --dosbox=NAME    read NAME's own file, and its lines as it reads them:\n"
    "                       0.74 (DOSBox 0.74-3), staging, staging-flatpak\n"
    "                       (DOSBox Staging's Flatpak) or x (DOSBox-X)\n"
    "      --noprimaryconf  with --dosbox=staging, --conf's files without\n"
    "                       Staging's own, which it reads first otherwise\n"
    "  -m, --mount=X:DIR    the host folder DIR is drive X:, as DOSBox's\n"
    "                       'mount x DIR' makes it (repeatable; added to the\n"
    "                       user's own drives, in place of their X:)\n"
    "      --mounts         show each drive, its folder and where it was named,\n"
    "                       and write nothing\n"
    "  -o, --output=FILE    write the script to FILE ('-': standard output)\n"
    "  -h, --help, /?       show this text\n"
    "      --version        show the version\n"
    "  --                   take the next argument as the DOS path, even if it\n"
    "                       starts with -\n"
    "\n"
    "A DOS path typed in place of -f must be one that DOSBox can follow: 8.3\n"
    "names on a mounted drive, no DOS device's name. The file need not exist. An\n"
    "existing script whose name matches in any case is the one replaced; two that\n"
    "differ only in case are refused, as DOSBox would run either.\n";

// The example, in the system's own form of paths.
constexpr char kPosixExample[] = "Example, in ~/dos/MENU:  mklaunch -f ../ART/LOGO.ANS\n";
constexpr char kWindowsExample[] = "Example, in C:\\DOS\\MENU:  mklaunch -f ..\\ART\\LOGO.ANS\n";

constexpr char kUsageEnd[] =
    "\n"
    "Exit status: 0 when the script was written, 1 when it was not (the reason\n"
    "is on standard error), 2 for a usage error.\n";

constexpr char kVersion[] = "mklaunch " MKLAUNCH_VERSION "\n" MKLAUNCH_COPYRIGHT
                            "\n"
                            "License MIT: <https://opensource.org/licenses/MIT>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes text on standard output for a request that touches no file.
int show(const char* text) {
    // not_shown has already said the reason when it gives 1, so a caller that gets anything but 0
    // has nothing to add.
    return host::write_stream(Stream::kOutput, text, std::strlen(text)) ? 0 : not_shown();
}

int show_usage() {
    const char* example = host::system() == HostSystem::kWindows ? kWindowsExample : kPosixExample;
    // The || stops at the first piece that cannot be written, so the complaint comes once and no
    // later piece follows a gap.
    if (show(kUsage) != 0 || show(example) != 0) return 1;
    return show(kUsageEnd);
}

int refuse(const Text& problem) {
    say(problem);
    return kScriptNotWritten;
}

// Whether DOSBox's shell runs a script of this name by name: an 8.3 name
// with the extension BAT, in any case, that DOSBox opens as a host file
// (bytes up to 0x7F, no device's name). False, with why set, when not.
bool is_batch_name(const char* output, Text& why) {
    const std::string_view text(output + name_start(output));
    const bool batch = is_dos_name(text.data(), text.size()) && text.size() > 4 &&
                       same_ignoring_case(after(text, text.size() - 4), ".BAT");
    if (!batch) {
        why.clear().add("a batch file's name is an 8.3 name ending in .BAT");
        return false;
    }
    return check_dos_name(text.data(), text.size(), why);
}

// Warns where -o names a file that DOSBox cannot run: outside every
// mounted folder, or a name that is no batch file's. A device is left be.
// Out of line, so that its three paths deepen only a run given -o.
[[gnu::noinline]] void warn_of_the_output(const DosboxDrives& drives, const char* output) {
    HostPath absolute;
    int error = 0;
    if (host::absolute_path(output, true, absolute, error) &&
        host::kind_of(absolute, true) == FileKind::kDevice) {
        return;
    }
    HostPath logical;
    HostPath physical;
    Text ignored;
    const bool reachable = (logical_path(output, logical, ignored) && drives.holds(logical)) ||
                           (physical_path(output, physical, ignored) && drives.holds(physical));
    if (!reachable) {
        say(Text()
                .add("warning: DOSBox cannot reach ")
                .add_path(output)
                .add(": it is outside every mounted folder"));
    } else if (Text why; !is_batch_name(output, why)) {
        say(Text()
                .add("warning: DOSBox cannot run ")
                .add_path(output)
                .add(" by name: ")
                .add(why.text()));
    }
}

// Writes the script for target into the working directory, here as DOSBox
// shows it, or where -o says. Its frame holds the script's paths, kept
// apart from the walks' frames so that no run's stack is as deep as both.
[[gnu::noinline]] int write_script(const Options& options, const DosboxDrives& drives,
                                   const DosPlace& here, const char* target, const Text& warning,
                                   const FilesRead& files_read) {
    const bool to_stdout =
        options.output != nullptr &&
        (std::strcmp(options.output, "-") == 0 || host::names_standard_output(options.output));
    if (options.output != nullptr && !to_stdout) warn_of_the_output(drives, options.output);
    ScriptOutput script_output(here.drive, here.path.text(), options.output, to_stdout, target,
                               files_read);
    if (warning.size() > 0) script_output.warn_when_written(warning.text());
    return run(script_output, target);
}

}  // namespace

int run_program(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) return kUsageError;
    if (options.request == Options::Request::kHelp) return show_usage();
    if (options.request == Options::Request::kVersion) return show(kVersion);

    static DosboxDrives drives;
    static FilesRead files_read;
    int status = 0;
    if (!gather_drives(options, drives, status, files_read)) return status;
    if (options.request == Options::Request::kMounts) {
        return show_drives(drives, "") ? 0 : not_shown();
    }

    // The target's DOS path comes first, for the working directory's walk
    // to look its names up on the way; the working directory's trouble is
    // told first.
    Text problem;
    Text target_problem;
    const char* target = options.path;
    Text dos_target;
    bool target_found = true;
    if (options.file != nullptr) {
        // A '~' the shell left (as after "--file=") is the home folder, as
        // in -m's folders.
        Text expanded;
        const char* why = nullptr;
        const char* file = expand_home(options.file, expanded, why);
        if (file == nullptr) {
            target_found = false;
            target_problem.add("cannot find ").add_path(options.file).add(": ").add(why);
        } else {
            target_found = dos_path_of(drives, file, dos_target, target_problem);
        }
        target = target_found ? dos_target.text() : nullptr;
    }
    // The run returns to the working directory as DOSBox shows it.
    DosPlace here;
    static SharedWalk shared;
    if (!locate_working_directory(drives, target, here, shared, problem)) return refuse(problem);
    if (!target_found) return refuse(target_problem);
    Text warning;
    if (!check_typed_path(drives, here, shared, target, problem, warning)) {
        return refuse(problem);
    }

    return write_script(options, drives, here, target, warning, files_read);
}

}  // namespace mklaunch

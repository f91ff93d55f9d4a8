// mklaunch: writes PROCESS.BAT, a batch file that runs the viewer on one
// file, for DOSBox's drives.
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "launcher/run.h"
#include "launcher/script.h"
#include "pathsplit/path_split.h"
#include "platform/posix/dos_target.h"
#include "platform/posix/dosbox_config.h"
#include "platform/posix/dosbox_drives.h"
#include "platform/posix/home.h"
#include "platform/posix/options.h"
#include "platform/posix/posix_platform.h"
#include "version.h"

namespace {

using mklaunch::Message;

// Adjacent literals join into one string, so each line of the text needs its own \n. The option
// names, defaults and exit statuses given here are promises that the rest of main has to keep.
constexpr char kUsage[] =
    "usage: mklaunch [--conf FILE]... [-m X:DIR]... [-o FILE] -f HOSTPATH\n"
    "       mklaunch [--conf FILE]... [-m X:DIR]... [-o FILE] [--] [drive:][path]filename\n"
    "       mklaunch [--conf FILE]... [-m X:DIR]... --mounts\n"
    "       mklaunch -h | --help | /? | --version\n"
    "\n"
    "Writes PROCESS.BAT into the working directory: a DOS batch file that changes\n"
    "to the file's drive and directory in DOSBox, runs korvid on the file and\n"
    "changes back to the working directory. The drives are the folders that the\n"
    "MOUNT lines of DOSBox's configuration name: ~/.dosbox/dosbox-0.74-3.conf,\n"
    "unless --conf or -m names others. The working directory must lie on one,\n"
    "every name below its folder a DOS 8.3 name.\n"
    "\n"
    "  -f, --file=HOSTPATH  the target as a host file, turned into its DOS path\n"
    "      --conf=FILE      take the drives from the MOUNT lines of FILE's\n"
    "                       [autoexec] section (repeatable, read in order)\n"
    "  -m, --mount=X:DIR    the host folder DIR is drive X:, as DOSBox's\n"
    "                       'mount x DIR' makes it (repeatable; in place of\n"
    "                       what a configuration mounts as X:)\n"
    "      --mounts         show each drive, its folder and where it was named,\n"
    "                       and write nothing\n"
    "  -o, --output=FILE    write the script to FILE ('-': standard output)\n"
    "  -h, --help, /?       show this text\n"
    "      --version        show the version\n"
    "  --                   take the next argument as the DOS path, even if it\n"
    "                       starts with -\n"
    "\n"
    "A DOS path typed in place of -f must be one that DOSBox can follow: 8.3\n"
    "names on a mounted drive. The file need not exist. An existing script whose\n"
    "name matches in any case is the one rewritten.\n"
    "Example, in ~/dos/MENU:  mklaunch -f ../ART/LOGO.ANS\n"
    "\n"
    "Exit status: 0 when the script was written, 1 when it was not (the reason\n"
    "is on standard error), 2 for a usage error.\n";

// MKLAUNCH_VERSION and MKLAUNCH_COPYRIGHT must be string literals themselves, since they are
// joined to their neighbours at compile time.
constexpr char kVersion[] = "mklaunch " MKLAUNCH_VERSION "\n" MKLAUNCH_COPYRIGHT
                            "\n"
                            "License MIT: <https://opensource.org/licenses/MIT>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes text on standard output for a request that touches no file.
int show(const char* text) {
    if (mklaunch::write_all(STDOUT_FILENO, text, std::strlen(text))) return 0;
    Message().add("cannot write to standard output").say();
    return 1;
}

// Gives the reason and hands back the exit status in one step, so that main can end with "return
// refuse(problem)".
int refuse(const Message& problem) {
    problem.say();
    return mklaunch::kScriptNotWritten;
}

// A script name that DOSBox's shell runs by name: an 8.3 name with the
// extension BAT, in any case.
bool is_batch_name(const char* output) {
    const char* slash = std::strrchr(output, '/');
    // Only the last name counts, as in RUN.BAT for "out/RUN.BAT". The view runs to the end of
    // output, so its data stays null-terminated, which strcasecmp below relies on.
    const std::string_view name(slash != nullptr ? slash + 1 : output);
    // The size test comes before the subtraction, which would wrap round for a name such as "A.B".
    // For "run.bat", 7 - 4 = 3, and ".bat" is compared from there.
    return mklaunch::is_dos_name(name.data(), name.size()) && name.size() > 4 &&
           strcasecmp(name.data() + name.size() - 4, ".BAT") == 0;
}

// The drives the run knows: those of the configuration files, in order,
// then -m's, each in place of what a file gave its letter. With neither,
// the user's own DOSBox configuration, if there is one. False, having
// said why, when a file cannot be read, a drive cannot be mounted, or no
// drive is known; status is then the exit status.
bool gather_drives(const mklaunch::Options& options, mklaunch::DosboxDrives& drives, int& status) {
    static Message problem;
    // Set ahead for the early returns below; only the case of no drive at all changes it. The
    // caller reads it only when the result is false.
    status = mklaunch::kScriptNotWritten;
    // Static because each drive mounted from this file keeps a pointer to its name in source.file,
    // and the drive map outlives this call.
    static Message default_config;
    bool default_config_found = false;
    const char* home = mklaunch::home_folder();
    // One --conf or -m is enough to leave the user's own configuration unread: with -m C:/dos
    // alone, C: is the only drive.
    if (options.config_count == 0 && options.mount_count == 0 && home != nullptr) {
        default_config.add(home).add(mklaunch::kDefaultDosboxConfig);
        default_config_found = mklaunch::read_dosbox_config(default_config.text(), drives, problem);
        // A default file that is not there is no failure yet; the run then ends below for want of
        // a drive. errno must still be that of the failed read, so no other call may come between.
        if (!default_config_found && errno != ENOENT) {
            problem.say();
            return false;
        }
    }
    // All files fill the same map, and a letter that is already mounted keeps its first folder. If
    // one file mounts C: on /x and the next on /y, C: stays /x, with a warning.
    for (size_t i = 0; i < options.config_count; ++i) {
        if (!mklaunch::read_dosbox_config(options.configs[i], drives, problem)) {
            problem.say();
            return false;
        }
    }
    // Unlike a second MOUNT line, mount() replaces what the letter had, so these must follow the
    // files. The empty source, with a null file, is what marks a drive as coming from -m.
    for (size_t i = 0; i < options.mount_count; ++i) {
        const mklaunch::Options::Mount& mount = options.mounts[i];
        if (!drives.mount(mount.letter, mount.dir, {}, problem)) {
            problem.say();
            return false;
        }
    }
    // Checked only now, when each file and -m has been applied: a relative folder that a later -m
    // has replaced does no harm. drive() gives null only for a character that is no letter, so the
    // result can be used directly.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const mklaunch::DosboxDrives::Drive& drive = *drives.drive(letter);
        if (drive.kind != mklaunch::DosboxDrives::Kind::kRelative) continue;
        problem.clear();
        mklaunch::add_source(problem, drive.source).add(": drive ").add(letter).add(": is '");
        problem.add(drive.dir).add("', a folder relative to wherever DOSBox starts; give it as ");
        problem.add("-m ").add(letter).add(":DIR");
        problem.say();
        return false;
    }
    if (!drives.empty()) return true;

    status = mklaunch::kUsageError;
    // Only a run without -m gets this far, since an -m that succeeds leaves a drive and one that
    // fails has returned already.
    problem.clear().add("no DOSBox drive is known: name one with -m C:DIR or --conf FILE (");
    if (options.config_count > 0) {
        problem.add("no MOUNT line in --conf's files");
    } else if (default_config.size() == 0) {
        problem.add("no home folder is known, so no DOSBox configuration was read: HOME is ");
        problem.add("not an absolute path, and the user database gives none");
    } else {
        problem.add(default_config_found ? "no MOUNT line in " : "no DOSBox configuration at ");
        problem.add(default_config.text());
    }
    problem.add(')');
    mklaunch::usage_error(problem.text());
    return false;
}

// Prints the drive map, each drive with its host folder and where it was
// named, each piece as it is, however long.
int show_mounts(const mklaunch::DosboxDrives& drives) {
    // Once a write fails, shown stays false and put skips the remaining pieces, so one test at the
    // end covers them all.
    bool shown = true;
    const auto put = [&shown](const char* text, size_t length) {
        shown = shown && mklaunch::write_all(STDOUT_FILENO, text, length);
    };
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const mklaunch::DosboxDrives::Drive& drive = *drives.drive(letter);
        if (drive.kind == mklaunch::DosboxDrives::Kind::kNone) continue;
        // The image is tested first because its length is 0 too, just like that of a folder
        // mounted at the root.
        const char* folder = drive.kind == mklaunch::DosboxDrives::Kind::kImage ? "(a disk image)"
                             : drive.length == 0                                ? "/"
                                                                                : drive.dir;
        // Not null-terminated, so it is written by its size of three bytes.
        const char drive_name[] = {letter, ':', ' '};
        put(drive_name, sizeof drive_name);
        put(folder, std::strlen(folder));
        put("  from ", 7);
        // Where it was named: "FILE:LINE", or "-m".
        const char* file = drive.source.file;
        // Holds only the short end of the line; the file name is written directly, because a
        // Message may cut a long text.
        Message line;
        if (file != nullptr) {
            put(file, std::strlen(file));
            line.add(':').add_number(drive.source.line);
        } else {
            line.add("-m");
        }
        line.add('\n');
        put(line.text(), line.size());
    }
    if (shown) return 0;
    Message().add("cannot write to standard output").say();
    return 1;
}

// Where the working directory is as DOSBox shows it.
bool locate_here(const mklaunch::DosboxDrives& drives, mklaunch::DosPlace& here, Message& problem) {
    char host_path[PATH_MAX];
    // locate compares path prefixes, so it needs the absolute form that physical_path gives for
    // ".". Whichever of the two fails has put its reason in problem.
    if (!mklaunch::physical_path(".", host_path, problem) ||
        !drives.locate(host_path, here, problem)) {
        return false;
    }
    if (std::strlen(here.path) < mklaunch::kCurrentDirCapacity) return true;
    // The text is added without a clear(), so problem must come in empty; the two calls above
    // leave it untouched when they succeed. here.path has no leading '\', hence the one after the
    // colon.
    problem.add("the working directory is too deep for DOS: ").add(here.drive).add(":\\");
    problem.add(here.path);
    return false;
}

}  // namespace

// Each step needs the one before: the options name the drives, the drives place the working
// directory, and both serve to check the target. Nothing is handed to run until all of them have
// succeeded.
int main(int argc, char** argv) {
    // A write past a file-size limit then fails with EFBIG, reported as any
    // failed write is, instead of killing the program half done.
    static_cast<void>(signal(SIGXFSZ, SIG_IGN));
    mklaunch::Options options;
    if (!mklaunch::parse_options(argc, argv, options)) return mklaunch::kUsageError;
    // Answered before any configuration is read, so help and version work even where no drive is
    // known.
    if (options.request == mklaunch::Options::Request::kHelp) return show(kUsage);
    if (options.request == mklaunch::Options::Request::kVersion) return show(kVersion);

    // Each drive holds at least one buffer of PATH_MAX bytes; static storage keeps the whole map
    // off the stack.
    static mklaunch::DosboxDrives drives;
    int status = 0;
    if (!gather_drives(options, drives, status)) return status;
    // Comes before locate_here, so the map can be shown from a folder that lies on no drive, which
    // helps to find out why a run is refused.
    if (options.request == mklaunch::Options::Request::kMounts) return show_mounts(drives);

    // The run returns to the working directory as DOSBox shows it.
    static Message problem;
    static mklaunch::DosPlace here;
    if (!locate_here(drives, here, problem)) return refuse(problem);
    // Points either at the typed path or at the text of dos_target, which therefore must not
    // change until run returns.
    const char* target = options.path;
    static Message dos_target;
    static Message warning;
    if (options.file != nullptr) {
        if (!mklaunch::dos_path_of(drives, options.file, dos_target, problem)) {
            return refuse(problem);
        }
        target = dos_target.text();
    } else if (!mklaunch::check_typed_path(drives, here, target, problem, warning)) {
        return refuse(problem);
    }

    const bool to_stdout =
        options.output != nullptr && mklaunch::names_standard_output(options.output);
    // Only a warning: the script is written all the same. Without -o there is no name to check,
    // and standard output has none.
    if (options.output != nullptr && !to_stdout && !is_batch_name(options.output)) {
        Message()
            .add("warning: DOSBox cannot run ")
            .add(options.output)
            .add(" by name: a batch file's name is an 8.3 name ending in .BAT")
            .say();
    }
    mklaunch::PosixPlatform os(here.drive, here.path, options.output, to_stdout, target);
    // Handed over rather than said at once, so that a run that fails to write the script does not
    // also warn about its target.
    if (warning.size() > 0) os.warn_when_written(warning.text());
    return mklaunch::run(os, target);
}

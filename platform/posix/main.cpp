// mklaunch: writes PROCESS.BAT, a batch file that runs the viewer on one
// file, for DOSBox's drives.
#include <unistd.h>

#include <cstring>

#include "launcher/run.h"
#include "launcher/script.h"
#include "pathsplit/path_split.h"
#include "platform/posix/dosbox_drives.h"
#include "platform/posix/options.h"
#include "platform/posix/posix_platform.h"
#include "version.h"

namespace {

using mklaunch::Message;

constexpr char kUsage[] =
    "usage: mklaunch [-m X:DIR]... [-o FILE] [--] [drive:][path]filename\n"
    "       mklaunch [-m X:DIR]... [-o FILE] -f HOSTPATH\n"
    "       mklaunch --help | /? | --version\n"
    "\n"
    "Writes PROCESS.BAT into the working directory: a DOS batch file that changes\n"
    "to the file's drive and directory, runs korvid on the file and changes back\n"
    "to the working directory, as DOSBox shows its mounted folders. The path is\n"
    "DOS text, taken apart as MKLAUNCH.COM does; the file need not exist.\n"
    "\n"
    "  -m, --mount=X:DIR    the host folder DIR is drive X:, as DOSBox's\n"
    "                       'mount x DIR' shows it (repeatable; without any,\n"
    "                       the root is C:); the working directory must lie\n"
    "                       in one, below it every name a DOS 8.3 name\n"
    "  -f, --file=HOSTPATH  the target as a host path, turned into its DOS path\n"
    "  -o, --output=FILE    write the script to FILE ('-': standard output)\n"
    "      --help, /?       show this text\n"
    "      --version        show the version\n"
    "  --                   take the next argument as the path, even if it\n"
    "                       starts with -\n"
    "\n"
    "An existing script whose name matches in any case is the one rewritten.\n"
    "Example, in ~/dos/MENU:  mklaunch -m C:~/dos 'C:\\ART\\LOGO.ANS'\n"
    "\n"
    "Exit status: 0 when the script was written, 1 when it was not (the reason\n"
    "is on standard error), 2 for a usage error.\n";

constexpr char kVersion[] = "mklaunch " MKLAUNCH_VERSION
                            "\nCopyright (c) 2026 the mklaunch authors\n"
                            "License MIT: <https://opensource.org/licenses/MIT>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes text on standard output for a request that touches no file.
int show(const char* text) {
    if (mklaunch::write_all(STDOUT_FILENO, text, std::strlen(text))) return 0;
    Message().add("cannot write to standard output").say();
    return 1;
}

int refuse(const Message& problem) {
    problem.say();
    return mklaunch::kScriptNotWritten;
}

// Whether the split takes dos_path whole: no more than it looks at, and a
// directory no longer than it keeps.
bool split_takes_whole(const char* dos_path) {
    const size_t length = std::strlen(dos_path);
    const size_t dir_length = static_cast<size_t>(std::strrchr(dos_path, '\\') - dos_path) - 1;
    return length <= 80 && dir_length < sizeof mklaunch::PathParts::dir;
}

// Where the working directory is as DOSBox shows it.
bool locate_here(const mklaunch::DosboxDrives& drives, mklaunch::DosPlace& here, Message& problem) {
    char host_path[PATH_MAX];
    if (!mklaunch::physical_path(".", host_path, problem) ||
        !drives.locate(host_path, here, problem)) {
        return false;
    }
    if (std::strlen(here.path) < mklaunch::kCurrentDirCapacity) return true;
    problem.add("the working directory is too deep for DOS: ").add(here.drive).add(":\\");
    problem.add(here.path);
    return false;
}

// The DOS path of a host file, as DOSBox shows it.
bool dos_path_of(const mklaunch::DosboxDrives& drives, const char* file, Message& dos_path,
                 Message& problem) {
    char host_path[PATH_MAX];
    static mklaunch::DosPlace place;
    if (!mklaunch::physical_path(file, host_path, problem) ||
        !drives.locate(host_path, place, problem)) {
        return false;
    }
    dos_path.add(place.drive).add(":\\").add(place.path);
    if (split_takes_whole(dos_path.text())) return true;
    problem.add(file).add(" is too deep for DOS: ").add(dos_path.text());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    mklaunch::Options options;
    if (!mklaunch::parse_options(argc, argv, options)) return mklaunch::kUsageError;
    if (options.request == mklaunch::Options::Request::kHelp) return show(kUsage);
    if (options.request == mklaunch::Options::Request::kVersion) return show(kVersion);

    static mklaunch::DosboxDrives drives;
    static Message problem;
    for (size_t i = 0; i < options.mount_count; ++i) {
        const mklaunch::Options::Mount& mount = options.mounts[i];
        if (!drives.mount(mount.letter, mount.dir, problem)) return refuse(problem);
    }
    if (drives.empty()) drives.mount_root_as_c();

    // The run returns to the working directory as DOSBox shows it.
    static mklaunch::DosPlace here;
    if (!locate_here(drives, here, problem)) return refuse(problem);
    const char* target = options.path;
    static Message dos_target;
    if (options.file != nullptr) {
        if (!dos_path_of(drives, options.file, dos_target, problem)) return refuse(problem);
        target = dos_target.text();
    }

    mklaunch::PosixPlatform os(here.drive, here.path, options.output);
    return mklaunch::run(os, target);
}

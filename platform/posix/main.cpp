// mklaunch: writes PROCESS.BAT, a batch file that runs the viewer on one file.
#include <unistd.h>

#include <cstring>

#include "launcher/run.h"
#include "platform/posix/posix_platform.h"
#include "version.h"

namespace {

constexpr char kUsage[] =
    "usage: mklaunch [--] [drive:][path]filename\n"
    "       mklaunch --help | /? | --version\n"
    "\n"
    "Writes PROCESS.BAT into the current directory: a DOS batch file that changes\n"
    "to the file's drive and directory, runs korvid on the file and changes back.\n"
    "The path is taken apart as DOS text; the file need not exist. Here the\n"
    "file-system root stands for drive C:, so the script returns to the working\n"
    "directory as C:\\ with each / written as \\.\n"
    "\n"
    "  --help, /?   show this text\n"
    "  --version    show the version\n"
    "  --           take the next argument as the path, even if it starts with -\n"
    "\n"
    "Exit status: 0 when PROCESS.BAT was written, 1 when it was not (the reason\n"
    "is on standard output, as a DOS text line).\n";

constexpr char kVersion[] = "mklaunch " MKLAUNCH_VERSION
                            "\nCopyright (c) 2026 the mklaunch authors\n"
                            "License MIT: <https://opensource.org/licenses/MIT>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n";

// Writes text on standard output for a request that touches no file.
int show(const char* text) {
    if (mklaunch::write_all(STDOUT_FILENO, text, std::strlen(text))) return 0;
    constexpr char kFailed[] = "mklaunch: cannot write to standard output\n";
    mklaunch::write_all(STDERR_FILENO, kFailed, sizeof kFailed - 1);
    return 1;
}

}  // namespace

// Only the first argument can be one of the words; anything else is the
// path, as for MKLAUNCH.COM.
int main(int argc, char** argv) {
    const char* first = argc > 1 ? argv[1] : nullptr;
    if (first != nullptr) {
        if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "/?") == 0) {
            return show(kUsage);
        }
        if (std::strcmp(first, "--version") == 0) return show(kVersion);
        if (std::strcmp(first, "--") == 0) first = argc > 2 ? argv[2] : nullptr;
    }
    mklaunch::PosixPlatform os;
    return mklaunch::run(os, first);
}

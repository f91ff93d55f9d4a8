// The host program's command line.
#ifndef MKLAUNCH_PROGRAM_OPTIONS_H
#define MKLAUNCH_PROGRAM_OPTIONS_H

#include <stddef.h>

#include "launcher/script.h"

namespace mklaunch {

struct Options {
    enum class Request { kScript, kMounts, kHelp, kVersion };

    struct Mount {
        char letter;      // as given, either case
        const char* dir;  // the host folder
    };

    // Room for this many --conf files; more is a usage error.
    static constexpr size_t kMaxConfigs = 16;

    Request request = Request::kScript;
    Mount mounts[kDriveCount] = {};  // -m X:DIR, one a drive letter
    size_t mount_count = 0;
    const char* configs[kMaxConfigs] = {};  // --conf FILE, in order
    size_t config_count = 0;
    const char* file = nullptr;    // -f HOSTPATH: the target as a host path
    const char* output = nullptr;  // -o FILE, "-" for standard output
    const char* path = nullptr;    // the target as DOS text; null when absent
    const char* dosbox = nullptr;  // --dosbox NAME: whose own file, and reading, to take
    // --noprimaryconf: with --dosbox=staging, --conf's files without
    // Staging's own, as Staging's option of that name reads them.
    bool no_primary_config = false;
};

// The status of a usage error.
constexpr int kUsageError = 2;

// Says on standard error what is wrong with the command line, then a hint
// to the usage. Returns false, for a caller to pass on.
bool usage_error(const char* what);

// Parses argv into options. On a usage error it says so on standard error,
// with a hint, and returns false.
bool parse_options(int argc, char** argv, Options& options);

}  // namespace mklaunch

#endif

#include "platform/posix/options.h"

#include <getopt.h>

#include <cstring>

#include "platform/posix/message.h"

namespace mklaunch {
namespace {

// The leading ":" has a missing value reported apart from an unknown option.
constexpr char kShortOptions[] = ":m:f:o:";
constexpr option kLongOptions[] = {
    {"mount", required_argument, nullptr, 'm'},  {"file", required_argument, nullptr, 'f'},
    {"output", required_argument, nullptr, 'o'}, {"help", no_argument, nullptr, 'H'},
    {"version", no_argument, nullptr, 'V'},      {nullptr, 0, nullptr, 0},
};

bool usage_error(const char* what, const char* argument) {
    Message().add(what).add(argument).add("\nTry 'mklaunch --help' for more information.").say();
    return false;
}

bool is_letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "X:DIR", a drive letter of its own and a folder.
bool add_mount(const char* value, Options& options) {
    if (!is_letter(value[0]) || value[1] != ':' || value[2] == '\0') {
        return usage_error("-m wants a drive letter, a colon and a folder (-m C:~/dos), not ",
                           value);
    }
    for (size_t i = 0; i < options.mount_count; ++i) {
        if ((options.mounts[i].letter | 0x20) == (value[0] | 0x20)) {
            return usage_error("a drive is mounted twice: ", value);
        }
    }
    options.mounts[options.mount_count++] = {value[0], value + 2};
    return true;
}

}  // namespace

bool parse_options(int argc, char** argv, Options& options) {
    opterr = 0;  // the messages are ours
    // Options may follow the path, as with other tools; "--" ends them.
    int option = 0;
    while ((option = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1) {
        switch (option) {
            case 'm':
                if (!add_mount(optarg, options)) return false;
                break;
            case 'f':
                options.file = optarg;
                break;
            case 'o':
                if (optarg[0] == '\0') return usage_error("-o wants a file name", "");
                options.output = optarg;
                break;
            case 'H':
                options.request = Options::Request::kHelp;
                return true;
            case 'V':
                options.request = Options::Request::kVersion;
                return true;
            case ':':
                return usage_error("an option wants a value: ", argv[optind - 1]);
            default: {
                const char short_option[] = {'-', static_cast<char>(optopt), '\0'};
                return usage_error("unknown option: ",
                                   optopt != 0 ? short_option : argv[optind - 1]);
            }
        }
    }
    // Arguments after the path are ignored, as by MKLAUNCH.COM.
    if (optind < argc) options.path = argv[optind];
    if (options.path != nullptr && std::strcmp(options.path, "/?") == 0) {
        options.request = Options::Request::kHelp;
    } else if (options.path != nullptr && options.file != nullptr) {
        return usage_error("give the target as a DOS path or with -f, not both", "");
    }
    return true;
}

}  // namespace mklaunch

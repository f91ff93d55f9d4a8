#include "platform/posix/options.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/posix/dosbox_places.h"
#include "platform/posix/message.h"

namespace mklaunch {

bool usage_error(const char* what) {
    Message().add(what).add("\nTry 'mklaunch --help' for more information.").say();
    return false;
}

namespace {

// Long options without a short form.
enum : int { kConfOption = 256, kMountsOption, kVersionOption, kDosboxOption };

// The leading ":" has a missing value reported apart from an unknown option.
constexpr char kShortOptions[] = ":m:f:o:h";
constexpr option kLongOptions[] = {
    {"mount", required_argument, nullptr, 'm'},
    {"file", required_argument, nullptr, 'f'},
    {"output", required_argument, nullptr, 'o'},
    {"conf", required_argument, nullptr, kConfOption},
    {"mounts", no_argument, nullptr, kMountsOption},
    {"dosbox", required_argument, nullptr, kDosboxOption},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

// "X:DIR", a drive letter of its own and a folder.
bool add_mount(const char* value, Options& options) {
    if (!is_drive_letter(value[0]) || value[1] != ':' || value[2] == '\0') {
        return usage_error(
            Message()
                .add("-m wants a drive letter, a colon and a folder (-m C:~/dos), not ")
                .add(value)
                .text());
    }
    for (size_t i = 0; i < options.mount_count; ++i) {
        if ((options.mounts[i].letter | 0x20) == (value[0] | 0x20)) {
            return usage_error(Message().add("a drive is mounted twice: ").add(value).text());
        }
    }
    options.mounts[options.mount_count++] = {value[0], value + 2};
    return true;
}

bool add_config(const char* value, Options& options) {
    if (value[0] == '\0') return usage_error("--conf wants a file name");
    if (options.config_count == Options::kMaxConfigs) {
        return usage_error("too many --conf files");
    }
    options.configs[options.config_count++] = value;
    return true;
}

// Which DOSBox: 0.74 (0.74-3), staging (DOSBox Staging) or x (DOSBox-X).
bool add_dosbox(const char* value, Options& options) {
    Dosbox dosbox{};
    if (!dosbox_named(value, dosbox)) {
        return usage_error(
            Message().add("--dosbox wants 0.74, staging or x, not '").add(value).add('\'').text());
    }
    options.dosbox = value;
    return true;
}

// A run writes one script for one target; a menu with several entries
// runs mklaunch once for each.
bool one_target_only(const char* first, const char* second) {
    return usage_error(Message()
                           .add("one target per run, and '")
                           .add(first)
                           .add("' and '")
                           .add(second)
                           .add("' were given; run mklaunch once for each, with -o NAME.BAT")
                           .text());
}

bool add_file(const char* value, Options& options) {
    if (value[0] == '\0') return usage_error("-f wants the host path of a file");
    if (options.file != nullptr) return one_target_only(options.file, value);
    options.file = value;
    return true;
}

// The arguments left after the options: the target's DOS path, if -f did
// not give it.
bool take_target(int count, char** arguments, Options& options) {
    // "/?" as the first argument is the usage, as on DOS; '?' is in no DOS
    // file name, so no path is lost to it.
    if (count > 0 && std::strcmp(arguments[0], "/?") == 0) {
        options.request = Options::Request::kHelp;
        return true;
    }
    if (count == 0) return true;
    if (options.file != nullptr) return one_target_only(options.file, arguments[0]);
    if (count > 1) return one_target_only(arguments[0], arguments[1]);
    options.path = arguments[0];
    return true;
}

// An option that is not one, or a long option given a value it does not
// take ("--mounts=x"), named as typed: getopt's optopt is then the long
// option's code, not a character, and 0 for one it does not know.
bool unknown_option(const char* typed) {
    Message message;
    if (std::strncmp(typed, "--", 2) != 0) {
        const char short_option[] = {'-', static_cast<char>(optopt), '\0'};
        return usage_error(message.add("unknown option: ").add(short_option).text());
    }
    const option* known =
        std::find_if(std::begin(kLongOptions), std::end(kLongOptions),
                     [](const option& o) { return o.name != nullptr && o.val == optopt; });
    if (optopt != 0 && known != std::end(kLongOptions)) {
        return usage_error(message.add("--").add(known->name).add(" takes no value").text());
    }
    return usage_error(message.add("unknown option: ").add(typed).text());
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
                if (!add_file(optarg, options)) return false;
                break;
            case 'o':
                if (optarg[0] == '\0') return usage_error("-o wants a file name");
                options.output = optarg;
                break;
            case kConfOption:
                if (!add_config(optarg, options)) return false;
                break;
            case kMountsOption:
                options.request = Options::Request::kMounts;
                break;
            case kDosboxOption:
                if (!add_dosbox(optarg, options)) return false;
                break;
            case 'h':
                options.request = Options::Request::kHelp;
                return true;
            case kVersionOption:
                options.request = Options::Request::kVersion;
                return true;
            case ':':
                return usage_error(
                    Message().add("an option wants a value: ").add(argv[optind - 1]).text());
            default:
                return unknown_option(argv[optind - 1]);
        }
    }
    return take_target(argc - optind, argv + optind, options);
}

}  // namespace mklaunch

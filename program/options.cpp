#include "program/options.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "dosbox/dosbox_places.h"
#include "host/host.h"
#include "host/text.h"
#include "pathsplit/dos_limits.h"
#include "program/message.h"

namespace mklaunch {

bool usage_error(const char* what) {
    say(Text().add(what).add("\nTry 'mklaunch --help' for more information."));
    return false;
}

namespace {

// What each option is called and whether it takes a value.
enum class Name { kMount, kFile, kOutput, kConf, kMounts, kDosbox, kNoPrimary, kHelp, kVersion };

struct KnownOption {
    const char* long_name;
    Name name;
    char short_name;  // '\0' for a long option alone
    bool takes_value;
};

constexpr KnownOption kKnownOptions[] = {
    {"mount", Name::kMount, 'm', true},
    {"file", Name::kFile, 'f', true},
    {"output", Name::kOutput, 'o', true},
    {"conf", Name::kConf, '\0', true},
    {"mounts", Name::kMounts, '\0', false},
    {"dosbox", Name::kDosbox, '\0', true},
    {"help", Name::kHelp, 'h', false},
    {"version", Name::kVersion, '\0', false},
    {"noprimaryconf", Name::kNoPrimary, '\0', false},
};

// "X:DIR", a drive letter of its own and a folder.
bool add_mount(const char* value, Options& options) {
    if (!is_drive_letter(value[0]) || value[1] != ':' || value[2] == '\0') {
        const bool windows = host::system() == HostSystem::kWindows;
        return usage_error(Text()
                               .add("-m wants a drive letter, a colon and a folder (-m ")
                               .add(windows ? "C:C:\\DOS" : "C:~/dos")
                               .add("), not ")
                               .add_escaped(value)
                               .text());
    }
    if (drive_letter_upper(value[0]) == 'Z') {
        return usage_error("-m cannot name Z:, DOSBox's own drive, which MOUNT cannot change");
    }
    for (size_t i = 0; i < options.mount_count; ++i) {
        if (drive_number(options.mounts[i].letter) == drive_number(value[0])) {
            return usage_error(Text().add("a drive is mounted twice: ").add_escaped(value).text());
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
        return usage_error(Text()
                               .add("--dosbox wants 0.74, staging, staging-flatpak or x, not ")
                               .add_quoted(value)
                               .text());
    }
    options.dosbox = value;
    return true;
}

// A run writes one script for one target; a menu with several entries
// runs mklaunch once for each.
bool one_target_only(const char* first, const char* second) {
    return usage_error(Text()
                           .add("one target per run, and ")
                           .add_quoted(first)
                           .add(" and ")
                           .add_quoted(second)
                           .add(" were given; run mklaunch once for each, with -o NAME.BAT")
                           .text());
}

// A run writes one script; a second -o would leave the first name's
// script as it was, which the user may have meant to rewrite.
bool add_output(const char* value, Options& options) {
    if (value[0] == '\0') return usage_error("-o wants a file name");
    if (options.output != nullptr) {
        return usage_error(Text()
                               .add("one script per run, and -o ")
                               .add_quoted(options.output)
                               .add(" and -o ")
                               .add_quoted(value)
                               .add(" were given")
                               .text());
    }
    options.output = value;
    return true;
}

bool add_file(const char* value, Options& options) {
    if (value[0] == '\0') return usage_error("-f wants the host path of a file");
    if (options.file != nullptr) return one_target_only(options.file, value);
    options.file = value;
    return true;
}

// The arguments left after the options: the target's DOS path, if -f did
// not give it.
bool take_target(int count, const char* const* arguments, Options& options) {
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

// One option met on the command line, with its value where it takes one
// (else "").
bool apply(const KnownOption& option, const char* value, Options& options) {
    switch (option.name) {
        case Name::kMount:
            return add_mount(value, options);
        case Name::kFile:
            return add_file(value, options);
        case Name::kOutput:
            return add_output(value, options);
        case Name::kConf:
            return add_config(value, options);
        case Name::kMounts:
            options.request = Options::Request::kMounts;
            return true;
        case Name::kDosbox:
            return add_dosbox(value, options);
        case Name::kNoPrimary:
            options.no_primary_config = true;
            return true;
        case Name::kHelp:
            options.request = Options::Request::kHelp;
            return true;
        case Name::kVersion:
            options.request = Options::Request::kVersion;
            return true;
    }
    return true;
}

bool wants_a_value(const char* typed) {
    return usage_error(Text().add("an option wants a value: ").add_escaped(typed).text());
}

bool unknown_option(const char* typed, size_t length) {
    return usage_error(Text().add("unknown option: ").add_escaped({typed, length}).text());
}

// The long option that typed ("--name" or "--name=value") names: its name
// in full, or the start of only one. Null, having said why, for none.
const KnownOption* find_long(const char* typed) {
    const std::string_view word(typed + 2);
    const std::string_view name = first_of(word, word.find('='));
    const KnownOption* found = nullptr;
    size_t starts = 0;
    for (const KnownOption& option : kKnownOptions) {
        const std::string_view each(option.long_name);
        if (each == name) return &option;
        if (!name.empty() && first_of(each, name.size()) == name) {
            found = &option;
            ++starts;
        }
    }
    if (starts == 1) return found;
    if (starts == 0) {
        unknown_option(typed, std::strlen(typed));
        return nullptr;
    }
    Text message;
    message.add("option ").add_escaped(first_of(typed, name.size() + 2)).add(" is ambiguous:");
    for (const KnownOption& option : kKnownOptions) {
        if (first_of(option.long_name, name.size()) == name)
            message.add(" --").add(option.long_name);
    }
    usage_error(message.text());
    return nullptr;
}

// The arguments are read in order, the options wherever they stand and
// the others kept for the target, as GNU tools read theirs; "--" ends the
// options. --help and --version end the reading at once. at is the index
// of the argument being read, moved past a value taken from the next one.
class Reader {
public:
    Reader(int argc, char** argv, Options& options) : argc_(argc), argv_(argv), options_(options) {}

    // Reads every argument; false after a usage error.
    bool read_all() {
        for (at_ = 1; at_ < argc_; ++at_) {
            const char* argument = argv_[at_];
            if (std::strcmp(argument, "--") == 0) {
                while (++at_ < argc_) keep(argv_[at_]);
                break;
            }
            bool read = true;
            if (argument[0] != '-' || argument[1] == '\0') {
                keep(argument);
            } else if (argument[1] == '-') {
                read = read_long(argument);
            } else {
                read = read_short(argument);
            }
            if (!read) return false;
            if (done()) return true;
        }
        return take_target(kept_, operands_, options_);
    }

private:
    [[nodiscard]] bool done() const {
        return options_.request == Options::Request::kHelp ||
               options_.request == Options::Request::kVersion;
    }

    // An argument that is no option: the first two are kept, for the
    // target and for the refusal of a second one.
    void keep(const char* argument) {
        if (kept_ < 2) operands_[kept_] = argument;
        ++kept_;
    }

    bool read_long(const char* argument) {
        const KnownOption* option = find_long(argument);
        if (option == nullptr) return false;
        const char* equals = std::strchr(argument, '=');
        if (!option->takes_value) {
            if (equals == nullptr) return apply(*option, "", options_);
            return usage_error(
                Text().add("--").add(option->long_name).add(" takes no value").text());
        }
        if (equals != nullptr) return apply(*option, equals + 1, options_);
        return apply_next(*option, argument);
    }

    // An option whose value is the next argument.
    bool apply_next(const KnownOption& option, const char* argument) {
        if (at_ + 1 >= argc_) return wants_a_value(argument);
        return apply(option, argv_[++at_], options_);
    }

    // A cluster of short options ("-hm C:DIR", "-mC:DIR").
    bool read_short(const char* argument) {
        for (const char* c = argument + 1; *c != '\0'; ++c) {
            const KnownOption* option =
                std::find_if(std::begin(kKnownOptions), std::end(kKnownOptions),
                             [c](const KnownOption& each) { return each.short_name == *c; });
            if (option == std::end(kKnownOptions)) {
                const char typed[] = {'-', *c};
                return unknown_option(typed, sizeof typed);
            }
            if (!option->takes_value) {
                if (!apply(*option, "", options_)) return false;
                if (done()) return true;
                continue;
            }
            if (c[1] != '\0') return apply(*option, c + 1, options_);
            return apply_next(*option, argument);
        }
        return true;
    }

    const int argc_;
    char** const argv_;
    Options& options_;
    int at_ = 1;
    const char* operands_[2] = {};
    int kept_ = 0;
};

}  // namespace

bool parse_options(int argc, char** argv, Options& options) {
    return Reader(argc, argv, options).read_all();
}

}  // namespace mklaunch

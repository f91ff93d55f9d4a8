// The command line as GNU tools read theirs: options anywhere, clusters of
// short ones, long ones by any unique start, "--" to end them.
#include "program/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory/memory_host.h"

namespace mklaunch {
namespace {

// The options read from args, as "file=F output=O path=P mounts=XDIR,"
// for what was given, or the usage error's first line.
std::string parsed(std::vector<std::string> args) {
    // The host's state outlives a call, so it is reset first; otherwise the first line of standard
    // error could be an earlier case's message.
    memory_host::reset();
    args.insert(args.begin(), "mklaunch");
    // These pointers lead into the strings of args, so the program name goes in before they are
    // taken: a later insert could move the strings and leave the pointers dangling.
    std::vector<char*> argv;
    argv.reserve(args.size());
    // cppcheck-suppress useStlAlgorithm ; a loop says it plainest
    for (std::string& each : args) argv.push_back(each.data());
    Options options;
    if (!parse_options(static_cast<int>(argv.size()), argv.data(), options)) {
        const std::string err = memory_host::standard_error();
        return err.substr(0, err.find('\n'));
    }
    // The order here is fixed, whatever the order on the command line, and a null pointer means
    // "not given" and adds nothing. Each item ends in a space, so "-oGO.BAT -mC:/dos X.ANS" reads
    // "output=GO.BAT path=X.ANS mount=C/dos ".
    std::string text;
    if (options.request == Options::Request::kHelp) text += "help ";
    if (options.request == Options::Request::kMounts) text += "list ";
    if (options.file != nullptr) text += std::string("file=") + options.file + " ";
    if (options.output != nullptr) text += std::string("output=") + options.output + " ";
    if (options.path != nullptr) text += std::string("path=") + options.path + " ";
    for (size_t i = 0; i < options.mount_count; ++i) {
        // The letter and the folder are joined without the colon: "C:/dos" shows as "C/dos".
        text += std::string("mount=") + options.mounts[i].letter + options.mounts[i].dir + " ";
    }
    return text;
}

TEST(Options, ReadsTheCommandLineAsGnuToolsDo) {
    // An exact name wins over a longer one, so "--mount" is taken while "--mou" fits two options
    // and is refused. Help ends the reading where it is met: "-hq" gives help, but "-qh" fails at
    // q first.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"X.ANS", "-o", "GO.BAT"}, "output=GO.BAT path=X.ANS "},
        {{"-oGO.BAT", "-mC:/dos", "X.ANS"}, "output=GO.BAT path=X.ANS mount=C/dos "},
        {{"--out=GO.BAT", "--mount", "C:/dos", "--fi=A.ANS"},
         "file=A.ANS output=GO.BAT mount=C/dos "},
        {{"--mounts", "--", "-X.ANS"}, "list path=-X.ANS "},
        {{"-", "-o", "-"}, "output=- path=- "},
        {{"/?", "X.ANS"}, "help "},
        {{"X.ANS", "-h", "--bogus"}, "help "},
        {{"--mo"}, "mklaunch: option --mo is ambiguous: --mount --mounts"},
        {{"--mou=x"}, "mklaunch: option --mou is ambiguous: --mount --mounts"},
        {{"--mountsx"}, "mklaunch: unknown option: --mountsx"},
        {{"-hq"}, "help "},
        {{"-qh"}, "mklaunch: unknown option: -q"},
        {{"X.ANS", "-o"}, "mklaunch: an option wants a value: -o"},
        {{"-f", "A.ANS", "--", "B.ANS"},
         "mklaunch: one target per run, and 'A.ANS' and 'B.ANS' were given; run mklaunch once "
         "for each, with -o NAME.BAT"},
        {{"-m", "z:/dos"},
         "mklaunch: -m cannot name Z:, DOSBox's own drive, which MOUNT cannot change"},
        {{"-o", "A.BAT", "--output=B.BAT"},
         "mklaunch: one script per run, and -o 'A.BAT' and -o 'B.BAT' were given"},
    };
    for (const auto& [args, expected] : cases) {
        // Names the case by its first argument, so each row needs at least one.
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(parsed(args), expected);
    }
}

}  // namespace
}  // namespace mklaunch

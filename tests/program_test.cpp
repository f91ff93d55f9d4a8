// The whole host program, from its command line to the script, on the
// host held in memory: the rules for the script's file that no real
// system here can show (a link on Windows, which Wine neither shows nor
// makes), and Windows' forms beside POSIX ones.
#include "program/program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/memory/memory_host.h"
#include "tests/support/expected_output.h"

namespace mklaunch {
namespace {

struct Result {
    int status;
    std::string err;
};

Result run(std::vector<std::string> args) {
    args.insert(args.begin(), "mklaunch");
    std::vector<char*> argv;
    argv.reserve(args.size());
    // cppcheck-suppress useStlAlgorithm ; a loop says it plainest
    for (std::string& each : args) argv.push_back(each.data());
    const int status = run_program(static_cast<int>(argv.size()), argv.data());
    return {status, memory_host::standard_error()};
}

// C: is root + "DOS", the run is in its MENU.
void set_up(HostSystem system, const std::string& root) {
    memory_host::reset(system);
    memory_host::add_folder(root + "DOS/MENU");
    memory_host::add_file(root + "DOS/ART/LOGO.ANS", "art");
    memory_host::set_working_folder(root + "DOS/MENU", root + "DOS/MENU");
}

const std::string kLogoScript =
    testing::launcher_script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\MENU"});

TEST(Program, WritesTheScriptOnEitherSystem) {
    set_up(HostSystem::kLinux, "/home/ann/");
    Result result = run({"-m", "C:/home/ann/DOS", "-f", "../ART/LOGO.ANS"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(memory_host::file_text("/home/ann/DOS/MENU/PROCESS.BAT"), kLogoScript);

    set_up(HostSystem::kWindows, "C:/");
    result = run({"-m", "c:c:\\dos", "-f", "..\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(memory_host::file_text("C:/DOS/MENU/PROCESS.BAT"), kLogoScript);
    // An old script of another case is the one replaced, under its name.
    memory_host::add_file("C:/DOS/MENU/process.bat", "old\r\n");
    result = run({"-m", "C:C:\\DOS", "C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(memory_host::file_text("C:/DOS/MENU/process.bat"), kLogoScript);
    // At a drive's root too, the script's folder is the root ("C:/", not
    // "C:", which is the drive's working folder): there the old script of
    // another case is found, and named.
    memory_host::set_working_folder("C:/", "C:/");
    memory_host::add_link("C:/process.bat", "C:/DOS/ART/LOGO.ANS");
    result = run({"-m", "C:C:\\", "C:\\DOS\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("cannot create process.bat: a symbolic link"), std::string::npos)
        << result.err;
}

// A link where the script goes is never written through nor replaced, on
// either system; a device is written as it is.
TEST(Program, NeverWritesThroughALink) {
    for (const auto& [system, root] : {std::pair<HostSystem, std::string>{HostSystem::kLinux, "/"},
                                       {HostSystem::kWindows, "C:/"}}) {
        SCOPED_TRACE(root);
        set_up(system, root);
        memory_host::add_file(root + "elsewhere.txt", "keep");
        memory_host::add_link(root + "DOS/MENU/PROCESS.BAT", root + "elsewhere.txt");
        const std::string mount = "C:" + root + "DOS";
        Result result = run({"-m", mount, "C:\\ART\\LOGO.ANS"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "mklaunch: cannot create PROCESS.BAT: a symbolic link, which the script is "
                  "never written through\n");
        EXPECT_EQ(memory_host::file_text(root + "elsewhere.txt"), "keep");

        memory_host::add_node(root + "DOS/MENU/DEV.BAT", FileKind::kDevice);
        result = run({"-m", mount, "-o", "DEV.BAT", "C:\\ART\\LOGO.ANS"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(memory_host::file_text(root + "DOS/MENU/DEV.BAT"), "");
    }
}

// The files a run reads are its own: a later run in the same process,
// here on a new machine whose old script has the identity that run's
// configuration had, replaces that script.
TEST(Program, KeepsNoFileAnEarlierRunRead) {
    set_up(HostSystem::kLinux, "/");
    memory_host::add_file("/DOS/MENU/DOSBOX.CNF", "[autoexec]\nmount c /DOS\n");
    Result result = run({"--conf", "/DOS/MENU/DOSBOX.CNF", "C:\\ART\\LOGO.ANS"});
    ASSERT_EQ(result.status, 0) << result.err;

    set_up(HostSystem::kLinux, "/");
    memory_host::add_file("/DOS/MENU/PROCESS.BAT", "old\r\n");
    result = run({"-m", "C:/DOS", "C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(memory_host::file_text("/DOS/MENU/PROCESS.BAT"), kLogoScript);
}

}  // namespace
}  // namespace mklaunch

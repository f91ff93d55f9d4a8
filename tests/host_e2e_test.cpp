// Runs the real host program in a scratch directory and compares whole
// byte strings: exit status, standard output and PROCESS.BAT.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"

namespace mklaunch::testing {
namespace {

class HostProgram : public ::testing::Test {
protected:
    [[nodiscard]] ProgramResult run(std::vector<std::string> args) const {
        args.insert(args.begin(), MKLAUNCH_BINARY);
        return run_program(args, scratch_.path());
    }

    // The whole script, with line 7 for the scratch directory:
    // "cd \tmp\mklaunch-test-...".
    [[nodiscard]] std::string script(std::initializer_list<std::string> lines_3_to_6) const {
        std::string line_7 = "cd ";
        for (char c : scratch_.path()) line_7 += c == '/' ? '\\' : c;
        std::vector<std::string> lines(lines_3_to_6);
        lines.push_back(line_7);
        return launcher_script(lines);
    }

    ScratchDir scratch_;
    const std::string script_path_ = scratch_.path() + "/PROCESS.BAT";
};

TEST_F(HostProgram, WritesTheScriptForTheFirstArgument) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"C:\\ART\\LOGO.ANS"}, script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:"})},
        {{"D:\\X\\Y\\Z.TXT", "E:\\OTHER.TXT"}, script({"D:", "cd \\X\\Y", "korvid Z.TXT", "C:"})},
        {{}, script({"", "cd ", "korvid ", "C:"})},
        {{"  c:\\art\\my logo.ans"}, script({"c:", "cd \\art", "korvid my logo.ans", "C:"})},
        {{"C:\\ART\\100%.ANS"}, script({"C:", "cd \\ART", "korvid 100%%.ANS", "C:"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no argument" : c.args[0]);
        const ProgramResult result = run(c.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(read_file(script_path_), c.expected);
    }
}

TEST_F(HostProgram, ReplacesALongerScriptWholeAndKeepsItsMode) {
    write_file(script_path_, std::string(2000, 'x') + "\r\n");
    ASSERT_EQ(chmod(script_path_.c_str(), 0640), 0);
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(read_file(script_path_), script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:"}));
    struct stat status {};
    ASSERT_EQ(stat(script_path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

// A file without write bits is read-only even for root, as on DOS.
TEST_F(HostProgram, KeepsAReadOnlyScript) {
    write_file(script_path_, "old\r\n");
    ASSERT_EQ(chmod(script_path_.c_str(), 0444), 0);
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kCreateMessage);
    EXPECT_EQ(read_file(script_path_), "old\r\n");
}

TEST_F(HostProgram, RefusesADirectoryOfThatName) {
    make_dirs(script_path_);
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kCreateMessage);
    struct stat status {};
    ASSERT_EQ(stat(script_path_.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST_F(HostProgram, RefusesAPathThatWouldRedirect) {
    write_file(script_path_, "old\r\n");
    const ProgramResult result = run({"C:\\ART\\A>B.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kInvalidMessage);
    EXPECT_EQ(read_file(script_path_), "old\r\n");
}

// Every write to /dev/full fails as on a full disk.
TEST_F(HostProgram, TakesBackAScriptThatCouldNotBeWritten) {
    ASSERT_EQ(symlink("/dev/full", script_path_.c_str()), 0);
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kWriteMessage);
    EXPECT_FALSE(exists(script_path_));
}

}  // namespace
}  // namespace mklaunch::testing

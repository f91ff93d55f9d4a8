// Runs the real host program in a scratch directory and compares whole
// byte strings: exit status, standard output and PROCESS.BAT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kCreateMessage = "\r\n\aError encountered trying to create PROCESS.BAT!!\r\n";
const std::string kWriteMessage = "\r\n\aError encountered trying to write PROCESS.BAT!!\r\n";
const std::string kInvalidMessage =
    "\r\n\aInvalid character in path; PROCESS.BAT not written!!\r\n";

struct Outcome {
    int status = -1;
    std::string out;
};

class HostProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr ? tmp : "/tmp") + "/mklaunch-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        script_ = dir_ + "/PROCESS.BAT";
    }

    void TearDown() override {
        const std::string command = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    // Runs the program in the scratch directory with standard output on a pipe.
    Outcome run(const std::vector<std::string>& args) const {
        int pipe_ends[2];
        EXPECT_EQ(pipe(pipe_ends), 0);
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipe_ends[1], STDOUT_FILENO);
            close(pipe_ends[0]);
            close(pipe_ends[1]);
            std::vector<char*> argv{const_cast<char*>(MKLAUNCH_BINARY)};
            for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
            argv.push_back(nullptr);
            if (chdir(dir_.c_str()) == 0) execv(MKLAUNCH_BINARY, argv.data());
            _exit(127);
        }
        close(pipe_ends[1]);
        Outcome outcome;
        char chunk[256];
        ssize_t got = 0;
        while ((got = read(pipe_ends[0], chunk, sizeof chunk)) > 0) {
            outcome.out.append(chunk, static_cast<size_t>(got));
        }
        close(pipe_ends[0]);
        int wait_status = 0;
        EXPECT_EQ(waitpid(child, &wait_status, 0), child);
        outcome.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
        return outcome;
    }

    std::string script_content() const {
        std::ifstream in(script_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void put_script(const std::string& content) const {
        std::ofstream(script_, std::ios::binary) << content;
    }

    bool script_exists() const {
        struct stat status {};
        return lstat(script_.c_str(), &status) == 0;
    }

    // The current directory as line 7 gives it: "cd \tmp\mklaunch-e2e-...".
    std::string line_7() const {
        std::string line = "cd ";
        for (char c : dir_) line += c == '/' ? '\\' : c;
        return line;
    }

    std::string script(std::initializer_list<std::string> lines_3_to_6) const {
        std::string text = "echo off\r\ncls\r\n";
        for (const std::string& line : lines_3_to_6) text += line + "\r\n";
        return text + line_7() + "\r\n";
    }

    std::string dir_;
    std::string script_;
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
        const Outcome outcome = run(c.args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(script_content(), c.expected);
    }
}

TEST_F(HostProgram, ReplacesALongerScriptWholeAndKeepsItsMode) {
    put_script(std::string(2000, 'x') + "\r\n");
    ASSERT_EQ(chmod(script_.c_str(), 0640), 0);
    const Outcome outcome = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(script_content(), script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:"}));
    struct stat status {};
    ASSERT_EQ(stat(script_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A file without write bits is read-only even for root, as on DOS.
TEST_F(HostProgram, KeepsAReadOnlyScript) {
    put_script("old\r\n");
    ASSERT_EQ(chmod(script_.c_str(), 0444), 0);
    const Outcome outcome = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, kCreateMessage);
    EXPECT_EQ(script_content(), "old\r\n");
}

TEST_F(HostProgram, RefusesADirectoryOfThatName) {
    ASSERT_EQ(mkdir(script_.c_str(), 0755), 0);
    const Outcome outcome = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, kCreateMessage);
    struct stat status {};
    ASSERT_EQ(stat(script_.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
}

TEST_F(HostProgram, RefusesAPathThatWouldRedirect) {
    put_script("old\r\n");
    const Outcome outcome = run({"C:\\ART\\A>B.ANS"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, kInvalidMessage);
    EXPECT_EQ(script_content(), "old\r\n");
}

// Every write to /dev/full fails as on a full disk.
TEST_F(HostProgram, TakesBackAScriptThatCouldNotBeWritten) {
    ASSERT_EQ(symlink("/dev/full", script_.c_str()), 0);
    const Outcome outcome = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, kWriteMessage);
    EXPECT_FALSE(script_exists());
}

}  // namespace

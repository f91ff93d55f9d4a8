// Runs the real host program in a scratch directory and compares whole
// byte strings: exit status, standard output and PROCESS.BAT.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"
#include "tests/support/version_text.h"
#include "version.h"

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
        {{"  c:\\art\\logo.ans"}, script({"c:", "cd \\art", "korvid logo.ans", "C:"})},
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

// The words that ask about the program, with and without a script there:
// the answer on standard output, status 0, no file created or changed.
TEST_F(HostProgram, AnswersHelpAndVersionWithoutTouchingAFile) {
    struct Case {
        std::string word;
        std::string starts;
    };
    const Case cases[] = {
        {"--help", "usage: mklaunch [--] [drive:][path]filename\n"},
        {"/?", "usage: mklaunch [--] [drive:][path]filename\n"},
        {"--version", "mklaunch " MKLAUNCH_VERSION "\n"},
    };
    for (const Case& c : cases) {
        for (const bool script_there : {false, true}) {
            SCOPED_TRACE(c.word + (script_there ? " with a script" : " without a script"));
            if (script_there) write_file(script_path_, "old\r\n");
            const ProgramResult result = run({c.word, "C:\\ART\\LOGO.ANS"});
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.out.rfind(c.starts, 0), 0U) << result.out;
            EXPECT_EQ(result.out.find('\r'), std::string::npos) << "Unix text on the host";
            if (script_there) {
                EXPECT_EQ(read_file(script_path_), "old\r\n");
            } else {
                EXPECT_FALSE(exists(script_path_));
            }
            std::filesystem::remove(script_path_);
        }
    }
    EXPECT_EQ(run({"--version"}).out, kVersionText);
    // An answer that cannot be written is a failure.
    const ProgramResult full =
        run_program({"sh", "-c", "\"$0\" --version > /dev/full", MKLAUNCH_BINARY}, scratch_.path());
    EXPECT_EQ(full.status, 1);
}

// Only the first argument can be a word; after "--" even a dash starts a path.
TEST_F(HostProgram, TakesEverythingElseAsThePath) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--", "-X.ANS"}, script({"", "cd ", "korvid -X.ANS", "C:"})},
        {{"--", "--help"}, script({"", "cd ", "korvid --help", "C:"})},
        {{"--"}, script({"", "cd ", "korvid ", "C:"})},
        {{"-X.ANS"}, script({"", "cd ", "korvid -X.ANS", "C:"})},
        {{"C:\\ART\\LOGO.ANS", "--help"}, script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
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

// A path or working directory that a command processor would read as
// more than one word, or as syntax, gets no script.
TEST_F(HostProgram, RefusesWhatWouldChangeALine) {
    const std::string spaced_dir = scratch_.path() + "/My Art";
    make_dirs(spaced_dir);
    struct Case {
        std::string dir;
        std::string path;
    };
    const Case cases[] = {
        {scratch_.path(), "C:\\ART\\A>B.ANS"},
        {scratch_.path(), "C:\\MY ART\\X.ANS"},
        {scratch_.path(), "C:\\UP\\A^MARK\\X.ANS"},
        {spaced_dir, "C:\\ART\\LOGO.ANS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " in " + c.dir);
        const std::string script_path = c.dir + "/PROCESS.BAT";
        write_file(script_path, "old\r\n");
        const ProgramResult result = run_program({MKLAUNCH_BINARY, c.path}, c.dir);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, kInvalidMessage);
        EXPECT_EQ(read_file(script_path), "old\r\n");
    }
}

// A FIFO would block an ordinary open until a reader came, and with a
// reader the script would vanish into the pipe.
TEST_F(HostProgram, RefusesAFifoAtOnce) {
    ASSERT_EQ(mkfifo(script_path_.c_str(), 0644), 0);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "with a reader" : "without a reader");
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
        const int reader_fd = reader ? open(script_path_.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        ASSERT_EQ(reader_fd >= 0, reader);
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult result =
            run_program({"timeout", "5", MKLAUNCH_BINARY, "C:\\ART\\LOGO.ANS"}, scratch_.path());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, kCreateMessage);
        if (reader) {
            char byte = 0;
            EXPECT_LE(read(reader_fd, &byte, 1), 0) << "the script went into the pipe";
            close(reader_fd);
        }
        struct stat status {};
        ASSERT_EQ(lstat(script_path_.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
    }
}

// Every write to /dev/full fails as on a full disk.
TEST_F(HostProgram, TakesBackAScriptThatCouldNotBeWritten) {
    ASSERT_EQ(symlink("/dev/full", script_path_.c_str()), 0);
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, kWriteMessage);
    EXPECT_FALSE(exists(script_path_));
}

// A file-size limit makes the script's write come up short, as a full disk
// would. Whatever the failed removal leaves must run nothing: no file, or
// an empty one, never the first lines of a script.
TEST_F(HostProgram, LeavesNothingOfAShortWrite) {
    const std::string target = scratch_.path() + "/target";
    const std::string locked_dir = scratch_.path() + "/locked";
    struct Case {
        const char* what;
        std::string dir;
        void (*arrange)(const std::string& dir, const std::string& target);
        std::string left;    // the file the script went to
        bool left_expected;  // whether that file is still there, empty
        bool unprivileged;   // run as nobody when the tests run as root
    };
    const Case cases[] = {
        {"a new file", scratch_.path(), [](const std::string&, const std::string&) {},
         scratch_.path() + "/PROCESS.BAT", false, false},
        {"through a symbolic link", scratch_.path(),
         [](const std::string& dir, const std::string& to) {
             write_file(to, std::string(200, 'x'));
             ASSERT_EQ(symlink(to.c_str(), (dir + "/PROCESS.BAT").c_str()), 0);
         },
         target, true, false},
        // The directory keeps its entries from everyone but root, so the
        // program runs unprivileged there.
        {"in a directory without write permission", locked_dir,
         [](const std::string& dir, const std::string&) {
             write_file(dir + "/PROCESS.BAT", std::string(200, 'x'));
             ASSERT_EQ(chmod((dir + "/PROCESS.BAT").c_str(), 0666), 0);
             ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
         },
         locked_dir + "/PROCESS.BAT", true, true},
    };
    ASSERT_EQ(chmod(scratch_.path().c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_dirs(c.dir);
        c.arrange(c.dir, target);
        std::vector<std::string> command{"sh", "-c", "trap '' XFSZ; exec \"$@\"", "sh"};
        if (c.unprivileged && geteuid() == 0) {
            command.insert(command.end(),
                           {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        command.insert(command.end(),
                       {"prlimit", "--fsize=28", MKLAUNCH_BINARY, "C:\\ART\\LOGO.ANS"});
        const ProgramResult result = run_program(command, c.dir);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, kWriteMessage);
        EXPECT_EQ(exists(c.left), c.left_expected);
        if (c.left_expected) {
            EXPECT_EQ(read_file(c.left), "");
        }
        std::filesystem::remove(c.dir + "/PROCESS.BAT");
    }
    chmod(locked_dir.c_str(), 0755);
}

}  // namespace
}  // namespace mklaunch::testing

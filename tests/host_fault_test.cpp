// The host program's error paths, run through the real program built with
// stand-ins for write, close and ftruncate that fail as each case orders
// (MKLAUNCH_FAULTS; see tests/support/system_call_seam.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"

namespace mklaunch::testing {
namespace {

class HostFaults : public ::testing::Test {
protected:
    HostFaults() {
        make_dirs(work_);
        make_dirs(root_ + "/ART");
    }

    [[nodiscard]] ProgramResult run(const std::string& faults,
                                    std::vector<std::string> args = {}) const {
        args.insert(args.begin(), {MKLAUNCH_SEAMED, "-m", "C:" + root_});
        args.emplace_back("C:\\ART\\LOGO.ANS");
        return run_program(args, work_, {"MKLAUNCH_FAULTS=" + faults});
    }

    ScratchDir scratch_;
    const std::string root_ = scratch_.path() + "/DOS";
    const std::string work_ = root_ + "/WORK";
    const std::string script_path_ = work_ + "/PROCESS.BAT";
    const std::string script_ =
        launcher_script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\WORK"});
};

// Each failure ends in its message and status 1, with no script left,
// whether the script was new or an old one was being rewritten.
TEST_F(HostFaults, EndsEveryFailureWithoutAScript) {
    struct Case {
        const char* what;
        const char* faults;
        const char* reason;
    };
    const Case cases[] = {
        {"a write of nothing", "write=zero", "No space left on device"},
        {"a short write, then a full disk", "write=short,enospc", "No space left on device"},
        {"a failed write", "write=eio", "Input/output error"},
        // An old script is overwritten and then cut to length at the close.
        {"a cut that fails at the close", "ftruncate=eio", "Input/output error"},
        // A network file system may report a lost write only here.
        {"a close that fails", "close=eio", "Input/output error"},
        {"every close failing", "close=eio,eio,eio", "Input/output error"},
    };
    for (const Case& c : cases) {
        for (const bool old_script : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (old_script ? ", an old script" : ", a new one"));
            if (old_script) write_file(script_path_, std::string(300, 'x') + "\r\n");
            const bool cut_at_close = std::string(c.faults).rfind("ftruncate", 0) == 0;
            const ProgramResult result = run(c.faults);
            if (cut_at_close && !old_script) {
                // A new file is never cut, so nothing fails.
                EXPECT_EQ(result.status, 0);
                EXPECT_EQ(read_file(script_path_), script_);
            } else {
                EXPECT_EQ(result.status, 1);
                EXPECT_EQ(result.out, "");
                EXPECT_EQ(result.err,
                          std::string("mklaunch: cannot write PROCESS.BAT: ") + c.reason + "\n");
                EXPECT_FALSE(exists(script_path_));
            }
            unlink(script_path_.c_str());
        }
    }
}

TEST_F(HostFaults, ResumesAnInterruptedOrShortWrite) {
    for (const char* faults : {"write=eintr", "write=eintr,eintr,short", "write=short,short"}) {
        SCOPED_TRACE(faults);
        const ProgramResult result = run(faults);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(script_path_), script_);
        unlink(script_path_.c_str());
    }
}

// After a failed write only the file the run itself created or rewrote
// under its own name is removed; a file reached through a link is emptied
// and kept, and so is the link.
TEST_F(HostFaults, RemovesOnlyTheFileItWrote) {
    const std::string target = scratch_.path() + "/target.bat";
    write_file(target, "old\r\n");
    ASSERT_EQ(symlink(target.c_str(), script_path_.c_str()), 0);
    const ProgramResult result = run("write=enospc");
    EXPECT_EQ(result.status, 1);
    struct stat status {};
    ASSERT_EQ(lstat(script_path_.c_str(), &status), 0) << "the link was removed";
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_TRUE(exists(target));
    EXPECT_EQ(read_file(target), "");
}

}  // namespace
}  // namespace mklaunch::testing

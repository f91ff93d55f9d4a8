// The host program's error paths, run through the real program built with
// stand-ins for the system calls that read and write files, which fail as
// each case orders (MKLAUNCH_FAULTS; see tests/support/system_call_seam.cpp).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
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

// Each failure ends in its message and status 1. A new script is never
// there; an old one is left as it was; either way the new file the run
// wrote aside is gone.
TEST_F(HostFaults, EndsEveryFailureWithTheOldScriptOrNone) {
    struct Case {
        const char* what;
        const char* faults;
        const char* reason;
    };
    const Case cases[] = {
        {"a write of nothing", "write=zero", "No space left on device"},
        {"a short write, then a full disk", "write=short,enospc", "No space left on device"},
        {"a failed write", "write=eio", "Input/output error"},
        // A network file system may report a lost write only here.
        {"a close that fails", "close=eio", "Input/output error"},
        {"every close failing", "close=eio,eio,eio", "Input/output error"},
        {"no way to put it in place", "renameat2=eio renameat=eio", "Input/output error"},
#ifdef MKLAUNCH_NAMES_NEW_FILES_LATER
        {"no name for the whole new file", "linkat=eio", "Input/output error"},
#endif
    };
    const std::string old = std::string(300, 'x') + "\r\n";
    for (const Case& c : cases) {
        for (const bool old_script : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (old_script ? ", an old script" : ", a new one"));
            if (old_script) write_file(script_path_, old);
            const ProgramResult result = run(c.faults);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err,
                      std::string("mklaunch: cannot write PROCESS.BAT: ") + c.reason + "\n");
            EXPECT_EQ(names_in(work_), old_script ? std::vector<std::string>{"PROCESS.BAT"}
                                                  : std::vector<std::string>{});
            if (old_script) {
                EXPECT_EQ(read_file(script_path_), old);
            }
            unlink(script_path_.c_str());
        }
    }
}

// The new file is looked at again after the close: bytes lost there, or
// another file put in its name's place, fail the run, and only the file
// the run made is ever removed.
TEST_F(HostFaults, ChecksTheNewFileAfterTheClose) {
    const std::string old = "old\r\n";
    for (const bool old_script : {false, true}) {
        SCOPED_TRACE(old_script ? "an old script" : "a new one");
        const std::vector<std::string> left_alone =
            old_script ? std::vector<std::string>{"PROCESS.BAT"} : std::vector<std::string>{};
        const std::string expected_error =
            "mklaunch: cannot write PROCESS.BAT: Input/output error\n";
        if (old_script) write_file(script_path_, old);
        ProgramResult result = run("close=lose");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, expected_error);
        EXPECT_EQ(names_in(work_), left_alone);

        result = run("close=swap");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, expected_error);
        std::vector<std::string> names = names_in(work_);
        ASSERT_EQ(names.size(), left_alone.size() + 2) << "the other program's file is gone";
        const std::string stranger = work_ + "/" + names[0];
        EXPECT_EQ(names[0].rfind(".mklaunch-", 0), 0U) << names[0];
        EXPECT_EQ(names[1], names[0] + "-moved");
        EXPECT_EQ(read_file(stranger), "another program's file\n");
        if (old_script) {
            EXPECT_EQ(read_file(script_path_), old);
        }
        unlink(stranger.c_str());
        unlink((stranger + "-moved").c_str());
        unlink(script_path_.c_str());
    }
}

// A new file that cannot be made, or an old script whose status cannot be
// read, fails the run before anything is written, with the system's
// reason; an old script stays as it was.
TEST_F(HostFaults, SaysWhyTheNewFileCannotBeMade) {
    const struct {
        const char* faults;
        const char* reason;
    } cases[] = {
        // Both ways of making it: without a name, then with one.
        {"openat=eacces,eacces", "Permission denied"},
        {"fstatat=eio", "Input/output error"},
    };
    for (const auto& c : cases) {
        for (const bool old_script : {false, true}) {
            SCOPED_TRACE(std::string(c.faults) + (old_script ? ", an old script" : ""));
            if (old_script) write_file(script_path_, "old\r\n");
            const ProgramResult result = run(c.faults);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err,
                      std::string("mklaunch: cannot create PROCESS.BAT: ") + c.reason + "\n");
            EXPECT_EQ(names_in(work_), old_script ? std::vector<std::string>{"PROCESS.BAT"}
                                                  : std::vector<std::string>{});
            if (old_script) {
                EXPECT_EQ(read_file(script_path_), "old\r\n");
            }
            unlink(script_path_.c_str());
        }
    }
}

// Where the old script, exchanged for the new one, cannot then be removed,
// the new script is in place and the run says where the old one is left.
// A build that renames over the old script removes nothing.
TEST_F(HostFaults, SaysWhereAnOldScriptIsLeft) {
    write_file(script_path_, "old\r\n");
    const ProgramResult result = run("unlinkat=eio");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(script_path_), script_);
    const std::vector<std::string> names = names_in(work_);
#ifdef MKLAUNCH_EXCHANGES_NAMES
    ASSERT_EQ(names.size(), 2U);
    EXPECT_EQ(names[1], "PROCESS.BAT");
    EXPECT_EQ(read_file(work_ + "/" + names[0]), "old\r\n");
    EXPECT_EQ(result.err, "mklaunch: warning: the old PROCESS.BAT is left as " + names[0] +
                              ": Input/output error\n");
#else
    EXPECT_EQ(names, std::vector<std::string>{"PROCESS.BAT"});
    EXPECT_EQ(result.err, "");
#endif
}

// A configuration that cannot be opened or read refuses the run with the
// system's reason.
TEST_F(HostFaults, SaysWhyAConfigurationCannotBeRead) {
    const std::string config = scratch_.path() + "/dosbox.conf";
    write_file(config, "[autoexec]\nmount c " + root_ + "\n");
    for (const auto& [faults, reason] :
         {std::pair<const char*, const char*>{"open=eacces", "Permission denied"},
          {"read=eio", "Input/output error"}}) {
        SCOPED_TRACE(faults);
        const ProgramResult result =
            run_program({MKLAUNCH_SEAMED, "--conf", config, "C:\\ART\\LOGO.ANS"}, work_,
                        {"MKLAUNCH_FAULTS=" + std::string(faults)});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "mklaunch: cannot read " + config + ": " + reason + "\n");
        EXPECT_EQ(names_in(work_), std::vector<std::string>{});
    }
}

// A working folder the system cannot tell, or a mount folder it cannot
// resolve, refuses the run with the system's reason.
TEST_F(HostFaults, SaysWhyAFolderCannotBeFound) {
    const struct {
        const char* faults;
        std::string said;
    } cases[] = {
        {"getcwd=eacces", "mklaunch: cannot tell the working directory: Permission denied\n"},
        {"realpath=eio", "mklaunch: " + root_ + ": cannot mount as drive C: Input/output error\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults);
        // No PWD, so that the working folder is asked of the system.
        const ProgramResult result =
            run_program({MKLAUNCH_SEAMED, "-m", "C:" + root_, "C:\\ART\\LOGO.ANS"}, work_,
                        {"MKLAUNCH_FAULTS=" + std::string(c.faults), "PWD="});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.said);
        EXPECT_EQ(names_in(work_), std::vector<std::string>{});
    }
}

// Runs the seamed program on the fixture's target, held at the call that
// faults names, and sends it signal once it is held; the wait status, or
// -1 when it was never held. A signal in ignored starts ignored, as under
// nohup; the run is then ended with SIGKILL after a while.
int status_when_signalled(const std::string& faults, const std::string& work,
                          const std::string& root, const std::string& held, int signal,
                          int ignored = 0) {
    unlink(held.c_str());
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        for (const int each : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
            static_cast<void>(::signal(each, each == ignored ? SIG_IGN : SIG_DFL));
        }
        if (chdir(work.c_str()) == 0) {
            std::string words[] = {MKLAUNCH_SEAMED,
                                   "-m",
                                   "C:" + root,
                                   "C:\\ART\\LOGO.ANS",
                                   "MKLAUNCH_FAULTS=" + faults,
                                   "MKLAUNCH_HELD=" + held};
            char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(),
                            nullptr};
            char* envp[] = {words[4].data(), words[5].data(), nullptr};
            execve(argv[0], argv, envp);
        }
        _exit(127);
    }
    bool is_held = false;
    for (int tries = 0; tries < 1000 && !is_held; ++tries) {
        is_held = access(held.c_str(), F_OK) == 0;
        if (!is_held) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, is_held ? signal : SIGKILL);
    if (ignored != 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(child, SIGKILL);
    }
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    return is_held ? wait_status : -1;
}

// A run ended by a signal it can catch, while it writes the new file or
// before it takes the script's name, leaves no file of its own, the old
// script as it was, and ends by that signal; one killed while it writes
// leaves none either where the new file has no name until it is whole.
TEST_F(HostFaults, LeavesNothingOfItsOwnWhenASignalEndsIt) {
    const std::string held = scratch_.path() + "/held";
    const struct {
        const char* faults;
        bool old_script;
        int signal;
    } cases[] = {
        {"write=hold", true, SIGTERM},     {"write=hold", false, SIGINT},
        {"write=hold", true, SIGHUP},      {"write=hold", false, SIGPIPE},
        {"renameat=hold", false, SIGTERM}, {"close=hold", true, SIGINT},
#ifdef MKLAUNCH_NAMES_NEW_FILES_LATER
        {"write=hold", true, SIGKILL},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.faults) + " " + strsignal(c.signal) +
                     (c.old_script ? ", an old script" : ""));
        if (c.old_script) write_file(script_path_, "old\r\n");
        const int status = status_when_signalled(c.faults, work_, root_, held, c.signal);
        ASSERT_NE(status, -1) << "the run was never held";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
        EXPECT_EQ(names_in(work_), c.old_script ? std::vector<std::string>{"PROCESS.BAT"}
                                                : std::vector<std::string>{});
        if (c.old_script) {
            EXPECT_EQ(read_file(script_path_), "old\r\n");
        }
        unlink(script_path_.c_str());
    }
}

// A signal the run was started ignoring (a hang-up under nohup) stays
// ignored: the run goes on.
TEST_F(HostFaults, KeepsASignalItWasStartedIgnoring) {
    const std::string held = scratch_.path() + "/held";
    const int status = status_when_signalled("write=hold", work_, root_, held, SIGHUP, SIGHUP);
    ASSERT_NE(status, -1) << "the run was never held";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
}

// A working folder swapped for a link while the run checks it (by
// someone who may write its parent) is never written through: the run
// refuses, and the link's target, outside every drive, keeps its file.
TEST_F(HostFaults, WritesNothingThroughAWorkingFolderSwappedForALink) {
    const std::string elsewhere = scratch_.path() + "/ELSEWHERE";
    make_dirs(elsewhere);
    write_file(elsewhere + "/PROCESS.BAT", "not yours\r\n");
    // The second open of the working folder's path is the script's: the
    // first lists it.
    const ProgramResult result =
        run_program({MKLAUNCH_SEAMED, "-m", "C:" + root_, "C:\\ART\\LOGO.ANS"}, work_,
                    {"MKLAUNCH_RELINK=2 " + work_ + " " + elsewhere, "PWD=" + work_});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "mklaunch: cannot create PROCESS.BAT: the working folder's path names another "
              "folder than the one the run is in, as if it changed while the run checked it\n");
    EXPECT_EQ(read_file(elsewhere + "/PROCESS.BAT"), "not yours\r\n");
    EXPECT_EQ(names_in(elsewhere), std::vector<std::string>{"PROCESS.BAT"});
    EXPECT_EQ(names_in(work_ + "-moved"), std::vector<std::string>{});
}

// The old script's attributes and ACL are read from the file in the folder
// the run writes, so that the folder's path swapped for a link just before
// (by someone who may write its parent) gives the new script nothing of
// another file's: the working folder's by the script's name alone, another
// folder's through the open folder, or where the system does not show its
// open files, by the folder's path.
TEST_F(HostFaults, TakesTheAttributesOfTheScriptItReplaces) {
#ifndef MKLAUNCH_CARRIES_ATTRIBUTES
    GTEST_SKIP() << "this build carries no extended attributes";
#endif
    const std::string art = root_ + "/ART";
    const std::string theirs = scratch_.path() + "/THEIRS";
    make_dirs(theirs);
    write_file(theirs + "/PROCESS.BAT", "theirs\r\n");
    ASSERT_EQ(setxattr((theirs + "/PROCESS.BAT").c_str(), "user.note", "theirs", 6, 0), 0);
    const struct {
        const char* what;
        std::string folder;  // where the script goes
        const char* faults;
        bool swapped;  // the folder swapped for a link to theirs
    } cases[] = {
        {"the working folder, swapped", work_, "llistxattr=relink", true},
        {"another folder, swapped", art, "llistxattr=relink", true},
        {"another folder, no open files shown", art, "access=eacces", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string old = c.folder + "/PROCESS.BAT";
        write_file(old, "old\r\n");
        if (!give_attributes(old)) GTEST_SKIP() << "this file system keeps no ACLs";
        const std::string acl = attribute(old, "system.posix_acl_access");
        std::vector<std::string> args = {MKLAUNCH_SEAMED, "-m", "C:" + root_};
        if (c.folder != work_) args.insert(args.end(), {"-o", old});
        args.emplace_back("C:\\ART\\LOGO.ANS");
        const ProgramResult result =
            run_program(args, work_,
                        {std::string("MKLAUNCH_FAULTS=") + c.faults,
                         "MKLAUNCH_RELINK=0 " + c.folder + " " + theirs, "PWD=" + work_});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string written =
            c.swapped ? c.folder + "-moved/PROCESS.BAT" : c.folder + "/PROCESS.BAT";
        EXPECT_EQ(read_file(written), script_);
        EXPECT_EQ(attribute(written, "user.note"), "kept");
        EXPECT_TRUE(attribute(written, "system.posix_acl_access") == acl) << "the ACL changed";
        EXPECT_EQ(read_file(theirs + "/PROCESS.BAT"), "theirs\r\n");
        if (c.swapped) {
            ASSERT_EQ(unlink(c.folder.c_str()), 0);
            ASSERT_EQ(rename((c.folder + "-moved").c_str(), c.folder.c_str()), 0);
        }
        unlink(old.c_str());
    }
}

// An old script's attribute the new file cannot be given is named in a
// warning; where its ACL is lost, the group, whose bits were the ACL's
// mask, gets no access rather than more than it had.
TEST_F(HostFaults, NamesAnAttributeItCannotKeep) {
#ifndef MKLAUNCH_CARRIES_ATTRIBUTES
    GTEST_SKIP() << "this build carries no extended attributes";
#endif
    write_file(script_path_, "old\r\n");
    if (!give_attributes(script_path_)) GTEST_SKIP() << "this file system keeps no ACLs";
    const ProgramResult result = run("fsetxattr=eio,eio");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(script_path_), script_);
    const std::string start = "mklaunch: warning: the old PROCESS.BAT's ";
    const std::string end = " is not kept: Input/output error\n";
    EXPECT_TRUE(result.err == start + "user.note" + end ||
                result.err == start + "system.posix_acl_access" + end)
        << result.err;
    struct stat status {};
    ASSERT_EQ(stat(script_path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600U);
    EXPECT_EQ(attribute(script_path_, "system.posix_acl_access"), "(none)");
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

// Where the system has no random bytes to give yet (early in a boot), the
// new file's name is drawn from the clock: the run still writes its
// script, through a new file made with a name or named later.
TEST_F(HostFaults, NamesTheNewFileWithoutRandomBytes) {
    std::vector<const char*> cases = {"getrandom=eagain"};
#ifdef MKLAUNCH_NAMES_NEW_FILES_LATER
    // A build that makes the new file without a name first names it later.
    cases.push_back("getrandom=eagain openat=eacces");
#endif
    for (const char* faults : cases) {
        SCOPED_TRACE(faults);
        const ProgramResult result = run(faults);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(script_path_), script_);
        EXPECT_EQ(names_in(work_), std::vector<std::string>{"PROCESS.BAT"});
        unlink(script_path_.c_str());
    }
}

// Where the file system cannot exchange two names, a rename puts the new
// script in place over the old one.
TEST_F(HostFaults, RenamesWhereNamesCannotBeExchanged) {
    write_file(script_path_, "old\r\n");
    const ProgramResult result = run("renameat2=eio");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(script_path_), script_);
    EXPECT_EQ(names_in(work_), std::vector<std::string>{"PROCESS.BAT"});
}

// A failed write to standard output never cuts it: a log it is appended
// to keeps what it held, followed at most by what the run wrote.
TEST_F(HostFaults, NeverCutsStandardOutput) {
    const std::string log = work_ + "/log.txt";
    for (const char* output : {"-", "/dev/stdout"}) {
        for (const char* faults : {"stdout=enospc", "stdout=short,enospc"}) {
            SCOPED_TRACE(std::string(output) + " " + faults);
            write_file(log, "earlier\n");
            const ProgramResult result = run_program(
                {"sh", "-c", "\"$0\" -m \"$1\" -o \"$2\" 'C:\\ART\\LOGO.ANS' >> log.txt",
                 MKLAUNCH_SEAMED, "C:" + root_, output},
                work_, {"MKLAUNCH_FAULTS=" + std::string(faults)});
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err,
                      "mklaunch: cannot write standard output: No space left on device\n");
            const std::string left = read_file(log);
            EXPECT_EQ(left.rfind("earlier\n", 0), 0U) << left;
            EXPECT_EQ(script_.rfind(left.substr(8), 0), 0U) << left;
            EXPECT_EQ(names_in(work_), std::vector<std::string>{"log.txt"});
        }
    }
}

}  // namespace
}  // namespace mklaunch::testing

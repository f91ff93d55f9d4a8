// MKLAUNCH.COM under DOSBox, the main suite: DOSBox boots once for all of
// it (one CTest test), lets its command processor run a batch file of many
// cases, and the tests compare what they left behind byte for byte:
// PROCESS.BAT, standard output and ERRORLEVEL.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/dos/dos_machine.h"
#include "tests/support/expected_output.h"
#include "tests/support/manual_usage.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"

namespace mklaunch::testing {
namespace {

struct DosCase {
    std::string dir;                    // where MKLAUNCH runs
    std::string command;                // as the batch file has it
    std::optional<std::string> before;  // PROCESS.BAT there beforehand
    std::optional<std::string> after;   // PROCESS.BAT afterwards; none: absent or a directory
    std::string_view out;
    int status;
    bool redirect = true;              // false where a quote would swallow "> OUT.TXT"
    std::optional<std::string> log{};  // SIMDOS.LOG afterwards, where SIMDOS ran it
};

class DosProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!first_missing({"dosbox", "mformat", "mcopy", "mattrib", "mmd"}).empty()) return;
        machine_ = new DosMachine;
        machine_->mount_folder('D');
        machine_->mount_floppy_image({{"PROCESS.BAT", kLongOldScript, {}},
                                      {"RO\\PROCESS.BAT", "old\r\n", {"+r"}},
                                      {"HS\\PROCESS.BAT", kLongOldScript, {"+h", "+s"}}});
        make_dirs(machine_->host_path("C:\\ART\\SUB"));
        make_dirs(machine_->host_path("C:\\WORK\\RUN"));
        make_dirs(machine_->host_path("C:\\CASES\\DIR\\PROCESS.BAT"));
        make_dirs(machine_->host_path("D:\\PICS"));

        std::vector<std::string> lines;
        for (const DosCase& c : cases()) {
            if (c.dir[0] != 'A') make_dirs(machine_->host_path(c.dir));
            if (c.before) write_file(machine_->host_path(c.dir + "\\PROCESS.BAT"), *c.before);
            const std::vector<std::string> case_lines = run_in(c.dir, c.command, c.redirect);
            lines.insert(lines.end(), case_lines.begin(), case_lines.end());
        }
        // Let the command processor run what MKLAUNCH wrote; KORVID logs
        // where it ran, and once more where the script left the shell.
        lines.insert(lines.end(),
                     {"C:", "cd \\WORK\\RUN", "MKLAUNCH C:\\ART\\LOGO.ANS", "call PROCESS.BAT",
                      "KORVID back", "MKLAUNCH D:\\PICS\\SUN.ANS", "call PROCESS.BAT",
                      "KORVID back", "MKLAUNCH C:\\ART\\100%%.ANS", "call PROCESS.BAT",
                      "KORVID back", "MKLAUNCH C:\\LOGO.ANS", "call PROCESS.BAT", "KORVID back",
                      "MKLAUNCH C:/ART/SUB/X.ANS", "call PROCESS.BAT", "KORVID back"});
        machine_->boot(lines);
    }

    static void TearDownTestSuite() {
        delete machine_;
        machine_ = nullptr;
    }

    // The machine needs DOSBox, and mtools for its floppy image.
    void SetUp() override { MKLAUNCH_NEEDS("dosbox", "mformat", "mcopy", "mattrib", "mmd"); }

    static const std::vector<DosCase>& cases() {
        // What /? prints is the usage that the manual shows.
        static const std::string usage = usage_in_manual(read_file(MKLAUNCH_MANUAL));
        static const std::vector<DosCase> all = {
            {"C:\\WORK\\SUB", "MKLAUNCH C:\\ART\\LOGO.ANS other", std::nullopt,
             script("C:\\WORK\\SUB", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0},
            // A quoted blank, 4DOS's '^' and its back-quote would each make
            // a line do something else.
            {"C:\\CASES\\QUOTED", "MKLAUNCH \"C:\\MY ART\\X.ANS\" other", std::nullopt,
             std::nullopt, kInvalidMessage, 1},
            {"C:\\CASES\\CARET", "MKLAUNCH C:\\UP\\A^MARK\\X.ANS", std::nullopt, std::nullopt,
             kInvalidMessage, 1},
            {"C:\\CASES\\BACKQ", "MKLAUNCH C:\\UP\\A`B`C.ANS", "old\r\n", "old\r\n",
             kInvalidMessage, 1},
            // NT's cmd's separator, a network share, a drive DR-DOS asks about.
            {"C:\\CASES\\AMP", "MKLAUNCH C:\\UP\\R&MARK\\X.ANS", "old\r\n", "old\r\n",
             kInvalidMessage, 1},
            {"C:\\CASES\\SHARE", "MKLAUNCH \\\\SERVER\\SHARE\\X.ANS", std::nullopt, std::nullopt,
             kInvalidMessage, 1},
            {"C:\\CASES\\ASK", "MKLAUNCH ?:\\ART\\X.ANS", std::nullopt, std::nullopt,
             kInvalidMessage, 1},
            {"C:\\CASES\\CUT", "MKLAUNCH ab\"cd\"ef", std::nullopt,
             script("C:\\CASES\\CUT", {"", "cd ", "korvid ab"}), "", 0},
            {"C:\\CASES\\BLANKS", "MKLAUNCH    \t  d:\\x\\y\\z.txt", std::nullopt,
             script("C:\\CASES\\BLANKS", {"d:", "cd \\x\\y", "korvid z.txt"}), "", 0},
            {"C:\\CASES\\NOARG", "MKLAUNCH", std::nullopt,
             script("C:\\CASES\\NOARG", {"", "cd ", "korvid "}), "", 0},
            {"C:\\CASES\\LITERAL", "MKLAUNCH C:\\ART\\A\\\"B.ANS", std::nullopt,
             script("C:\\CASES\\LITERAL", {"C:", "cd \\ART", "korvid A\"B.ANS"}), "", 0, false},
            {"C:\\CASES\\UNCLOSED", "MKLAUNCH \"C:\\ART\\X.ANS", std::nullopt,
             script("C:\\CASES\\UNCLOSED", {"C:", "cd \\ART", "korvid X.ANS"}), "", 0, false},
            {"C:\\CASES\\SLASHES", "MKLAUNCH C:/ART/SUB/X.ANS", std::nullopt,
             script("C:\\CASES\\SLASHES", {"C:", "cd \\ART\\SUB", "korvid X.ANS"}), "", 0},
            {"C:\\CASES\\ROOT", "MKLAUNCH D:\\SUN.ANS", std::nullopt,
             script("C:\\CASES\\ROOT", {"D:", "cd \\", "korvid SUN.ANS"}), "", 0},
            {"C:\\", "MKLAUNCH LOGO.ANS", std::nullopt,
             script("C:\\", {"", "cd ", "korvid LOGO.ANS"}), "", 0},
            {"D:\\DATA", "MKLAUNCH C:\\ART\\LOGO.ANS", std::nullopt,
             script("D:\\DATA", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0},
            {"C:\\CASES\\PERCENT", "MKLAUNCH C:\\ART\\100%%.ANS", std::nullopt,
             script("C:\\CASES\\PERCENT", {"C:", "cd \\ART", "korvid 100%%.ANS"}), "", 0},
            // "/?" shows the usage and touches no file.
            {"C:\\CASES\\HELP", "MKLAUNCH /?", std::nullopt, std::nullopt, usage, 0},
            {"C:\\CASES\\HELPOLD", "MKLAUNCH /? C:\\ART\\LOGO.ANS", "old\r\n", "old\r\n", usage, 0},
            {"C:\\CASES\\REFUSED", "MKLAUNCH \"C:\\ART\\A>B.ANS\"", "old\r\n", "old\r\n",
             kInvalidMessage, 1},
            {"C:\\CASES\\DIR", "MKLAUNCH C:\\ART\\LOGO.ANS", std::nullopt, std::nullopt,
             kCreateMessage, 1},
            {"C:\\CASES\\LONG", "MKLAUNCH C:\\ART\\LOGO.ANS", kLongOldScript,
             script("C:\\CASES\\LONG", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0},
            // On the FAT image a write of no bytes does not truncate, and
            // opening a read-only file for writing is not refused.
            {"A:\\", "MKLAUNCH C:\\ART\\LOGO.ANS", std::nullopt,
             script("A:\\", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0},
            {"A:\\RO", "MKLAUNCH C:\\ART\\LOGO.ANS", std::nullopt, "old\r\n", kCreateMessage, 1},
            {"A:\\HS", "MKLAUNCH C:\\ART\\LOGO.ANS", std::nullopt,
             script("A:\\HS", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0},

            // Under SIMDOS. Writes that fail: with the carry flag set, short,
            // and short with the removal failing too, which leaves an empty
            // file rather than part of the script.
            {"C:\\SIM\\CARRY", simdos("/F40C"), std::nullopt, std::nullopt, kWriteMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\SHORT", simdos("/F40S"), std::nullopt, std::nullopt, kWriteMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\KEPT", simdos("/F40S /F41C"), std::nullopt, "", kWriteMessage, 1, true,
             simdos_log(0, 0)},
            // A write that reports success while the file keeps fewer bytes,
            // as DOSBox's on a full disk, and a script that cannot be opened
            // again to tell its length: the length read back decides.
            {"C:\\SIM\\LOST", simdos("/F40L"), std::nullopt, std::nullopt, kWriteMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\LOSTOLD", simdos("/F40L"), kLongOldScript, std::nullopt, kWriteMessage, 1,
             true, simdos_log(0, 0)},
            {"C:\\SIM\\LOSTKEPT", simdos("/F40L /F41C"), std::nullopt, "", kWriteMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\REOPEN", simdos("/F3DC"), std::nullopt, std::nullopt, kWriteMessage, 1, true,
             simdos_log(0, 0)},
            // Critical errors, answered Fail without a prompt: on each call
            // that would create or empty the file, and on the write and the
            // removal after a short write.
            {"C:\\SIM\\ATTR", simdos("/F43E"), "old\r\n", "old\r\n", kCreateMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\ATTRNEW", simdos("/F43E"), std::nullopt, std::nullopt, kCreateMessage, 1,
             true, simdos_log(0, 0)},
            {"C:\\SIM\\OPEN", simdos("/F3DE"), "old\r\n", "old\r\n", kCreateMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\CUT", simdos("/F00E"), kLongOldScript, kLongOldScript, kCreateMessage, 1,
             true, simdos_log(0, 0)},
            {"C:\\SIM\\CREATE", simdos("/F3CE"), std::nullopt, std::nullopt, kCreateMessage, 1,
             true, simdos_log(0, 0)},
            {"C:\\SIM\\WRITE", simdos("/F40E"), std::nullopt, std::nullopt, kWriteMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\REMOVE", simdos("/F40S /F41E"), std::nullopt, "", kWriteMessage, 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\CLOSE", simdos("/F3EE"), std::nullopt, std::nullopt, kWriteMessage, 1, true,
             simdos_log(0, 0)},
            // Where DOS allows no Fail, the prompt that was there decides
            // (here: Abort, which DOS ends with status 0).
            {"C:\\SIM\\NOFAIL", simdos("/F3CN"), std::nullopt, std::nullopt, "", 0, true,
             simdos_log(1, 0)},
            // A caller that closed standard input: the script's handle is
            // then 0, and it must be written and kept like any other.
            {"C:\\SIM\\NOSTDIN", simdos("/0"), std::nullopt,
             script("C:\\SIM\\NOSTDIN", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\NOSTDOLD", simdos("/0"), kLongOldScript,
             script("C:\\SIM\\NOSTDOLD", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0, true,
             simdos_log(0, 0)},
            // The caller's prompt, chained to where DOS allows no Fail, runs
            // on the program's stack; in the least memory the program takes,
            // a retry still ends in the script.
            {"C:\\SIM\\CHAINED",
             simdos("/M" + hex4(map_symbol("__memory_paragraphs")) + " /S" +
                    hex4(map_symbol("__bss_end")) + " /R /F3CN"),
             std::nullopt, script("C:\\SIM\\CHAINED", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "",
             0},
            // A Ctrl-C at the create or the write changes nothing.
            {"C:\\SIM\\BREAKCR", simdos("/F3CB"), std::nullopt,
             script("C:\\SIM\\BREAKCR", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0, true,
             simdos_log(0, 1)},
            {"C:\\SIM\\BREAKWR", simdos("/F40B"), std::nullopt,
             script("C:\\SIM\\BREAKWR", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0, true,
             simdos_log(0, 1)},
            // A memory block too small for the program and its stack, and
            // one just large enough.
            {"C:\\SIM\\MEMLOW", simdos("/M" + hex4(map_symbol("__memory_paragraphs") - 1)),
             "old\r\n", "old\r\n", "This program needs more memory.\r\n", 1, true,
             simdos_log(0, 0)},
            {"C:\\SIM\\MEMOK",
             simdos("/M" + hex4(map_symbol("__memory_paragraphs")) + " /S" +
                    hex4(map_symbol("__bss_end"))),
             "old\r\n", script("C:\\SIM\\MEMOK", {"C:", "cd \\ART", "korvid LOGO.ANS"}), "", 0},
        };
        return all;
    }

    // How deep the stack went by the SIMDOS log in dir, which must say
    // otherwise that the prompt ran that many times and all went well.
    static unsigned stack_depth(const std::string& dir, unsigned prompts) {
        const std::string log = machine_->file(dir + "\\SIMDOS.LOG").value_or("");
        const size_t at = log.find("\r\nstack ");
        EXPECT_NE(at, std::string::npos) << log;
        if (at == std::string::npos) return 0;
        EXPECT_EQ(log.substr(0, at),
                  "prompts " + hex4(prompts) + "\r\nbreaks 0000\r\nvectors back");
        return static_cast<unsigned>(std::stoul(log.substr(at + 8, 4), nullptr, 16));
    }

    static DosMachine* machine_;
};

DosMachine* DosProgram::machine_ = nullptr;

TEST_F(DosProgram, WritesTheScriptForEachCommandLine) {
    for (const DosCase& c : cases()) {
        SCOPED_TRACE(c.command + " in " + c.dir);
        EXPECT_EQ(machine_->file(in_dir(c.dir, "PROCESS.BAT")), c.after);
        if (c.redirect) {
            EXPECT_EQ(machine_->file(in_dir(c.dir, "OUT.TXT")), c.out);
        }
        EXPECT_EQ(status_in(*machine_, c.dir), c.status);
        if (c.log) {
            EXPECT_EQ(machine_->file(in_dir(c.dir, "SIMDOS.LOG")), c.log);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(machine_->host_path("C:\\CASES\\DIR\\PROCESS.BAT")));
    EXPECT_EQ(machine_->image_attributes("A:\\RO\\PROCESS.BAT"), "AR");
    EXPECT_EQ(machine_->image_attributes("A:\\HS\\PROCESS.BAT"), "ASH");
}

// Less stack than any run takes: the call into dos_main, the registers it
// saves and the frames of the split and of the script's writing are more
// than this. A reading below it means the measurement did not see the run
// at all (the pattern check stopped short, or looked at another block).
constexpr unsigned kLeastStackOfARun = 0x80;

// Run in a block just large enough, the program's stack stays within its
// reserve, with room to spare for what DOS and interrupt handlers push.
TEST_F(DosProgram, StackStaysWithinItsReserve) {
    const unsigned used = stack_depth("C:\\SIM\\MEMOK", 0);
    EXPECT_GT(used, kLeastStackOfARun) << "the measurement did not see the run";
    EXPECT_LE(used + 0x200, map_symbol("__stack_reserve")) << "stack used: " << hex4(used);
}

// The caller's prompt, chained to from the program's handler, runs on the
// program's stack: the reserve holds the run's own depth and a prompt's few
// hundred bytes.
TEST_F(DosProgram, StackHoldsAChainedPrompt) {
    const unsigned used = stack_depth("C:\\SIM\\CHAINED", 1);
    // The prompt's stand-in alone takes 400 bytes.
    EXPECT_GT(used, 400U + kLeastStackOfARun) << "the prompt's stack was not measured";
    EXPECT_LT(used, map_symbol("__stack_reserve")) << "stack used: " << hex4(used);
}

TEST_F(DosProgram, ScriptRunsTheViewerThereAndComesBack) {
    EXPECT_EQ(machine_->file("C:\\KORVID.LOG"),
              " LOGO.ANS|C:\\ART\r\n back|C:\\WORK\\RUN\r\n"
              " SUN.ANS|D:\\PICS\r\n back|C:\\WORK\\RUN\r\n"
              " 100%.ANS|C:\\ART\r\n back|C:\\WORK\\RUN\r\n"
              " LOGO.ANS|C:\\\r\n back|C:\\WORK\\RUN\r\n"
              " X.ANS|C:\\ART\\SUB\r\n back|C:\\WORK\\RUN\r\n");
}

}  // namespace
}  // namespace mklaunch::testing

// MKLAUNCH.COM under DOSBox: each suite boots DOSBox once, lets its command
// processor run a batch file of many cases, and compares what they left
// behind byte for byte: PROCESS.BAT, standard output and ERRORLEVEL.
#include "tests/support/dosbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/usage.h"
#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"

namespace mklaunch::testing {
namespace {

constexpr uid_t kNobody = 65534;

// A DOS machine: drive folders and disk images on the host, and a batch
// file C:\RUN.BAT that one DOSBox start runs.
class DosMachine {
public:
    // reach: everyone, for a machine that DOSBox runs as another user.
    explicit DosMachine(ScratchDir::Reach reach = ScratchDir::Reach::kOwner) : scratch_(reach) {
        for (const char* program : {MKLAUNCH_COM, KORVID_COM, SIMDOS_COM}) {
            const std::filesystem::path from(program);
            write_file(host_path("C:\\BIN\\") + from.filename().string(), read_file(program));
        }
        make_dirs(root() + "/home");  // before a chown, for a DOSBox run as nobody
    }

    [[nodiscard]] const std::string& root() const { return scratch_.path(); }

    // Where a DOS path on a mounted folder lies on the host.
    [[nodiscard]] std::string host_path(const std::string& dos_path) const {
        std::string path = root() + "/" + dos_path[0];
        for (char c : dos_path.substr(2)) path += c == '\\' ? '/' : c;
        return path;
    }

    // Mounts a further host folder as the given drive.
    void mount_folder(char drive) {
        make_dirs(host_path(std::string(1, drive) + ":\\"));
        mounts_.push_back(std::string("mount ") + drive + " " + root() + "/" + drive);
    }

    struct ImageFile {
        std::string path;  // from the root, as in "RO\PROCESS.BAT"; its folder is made
        std::string bytes;
        std::vector<std::string> attributes;  // for mattrib, as in "+r"
    };

    // Mounts a 1.44 MB FAT image, made with mtools, as floppy drive A:.
    void mount_floppy_image(const std::vector<ImageFile>& files) {
        image_ = root() + "/A.IMG";
        ASSERT_EQ(run_program({"mformat", "-C", "-f", "1440", "-i", image_, "::"}, root()).status,
                  0);
        for (const ImageFile& entry : files) {
            const std::string path = image_path(entry.path);
            const size_t folder_end = path.rfind('/');
            if (folder_end != 2) {
                ASSERT_EQ(
                    run_program({"mmd", "-i", image_, path.substr(0, folder_end)}, root()).status,
                    0);
            }
            write_file(root() + "/image-file", entry.bytes);
            ASSERT_EQ(
                run_program({"mcopy", "-i", image_, root() + "/image-file", path}, root()).status,
                0);
            if (entry.attributes.empty()) continue;
            std::vector<std::string> mattrib{"mattrib", "-i", image_};
            mattrib.insert(mattrib.end(), entry.attributes.begin(), entry.attributes.end());
            mattrib.push_back(path);
            ASSERT_EQ(run_program(mattrib, root()).status, 0);
        }
        mounts_.push_back("imgmount a " + image_ + " -t floppy");
    }

    // A file's bytes as DOS left them, or nothing when it is absent.
    [[nodiscard]] std::optional<std::string> file(const std::string& dos_path) const {
        if (dos_path[0] == 'A') {
            const ProgramResult copy = run_program(
                {"mcopy", "-n", "-i", image_, image_path(dos_path.substr(3)), "-"}, root());
            if (copy.status != 0) return std::nullopt;
            return copy.out;
        }
        const std::string path = host_path(dos_path);
        if (!std::filesystem::is_regular_file(path)) return std::nullopt;
        return read_file(path);
    }

    // The attribute letters mattrib shows for a file on the A: image, as
    // in "AHS" (archive, hidden, system).
    [[nodiscard]] std::string image_attributes(const std::string& dos_path) const {
        const ProgramResult shown =
            run_program({"mattrib", "-i", image_, image_path(dos_path.substr(3))}, root());
        std::string letters;
        for (char c : shown.out.substr(0, shown.out.find("::"))) {
            if (c != ' ') letters += c;
        }
        return letters;
    }

    // Writes C:\RUN.BAT (lines joined by CR LF) and runs it in one DOSBox
    // start. As root, as_nobody runs DOSBox as an unprivileged user, for
    // whom it enforces the host's file permissions. prefix is a command
    // line that DOSBox's is appended to.
    void boot(const std::vector<std::string>& lines, bool as_nobody = false,
              const std::vector<std::string>& prefix = {}) {
        std::string batch = "@echo off\r\nset PATH=C:\\BIN;Z:\\\r\n";
        for (const std::string& line : lines) batch += line + "\r\n";
        write_file(host_path("C:\\RUN.BAT"), batch);

        DosboxRun run{root(), {}, {"mount c " + root() + "/C"}, prefix, {}};
        if (as_nobody && geteuid() == 0) {
            ASSERT_EQ(run_program({"chown", "-R", "65534:65534", root()}, root()).status, 0);
            ASSERT_EQ(chmod(root().c_str(), 0755), 0);
            run.prefix.insert(run.prefix.begin(),
                              {"setpriv", "--reuid=" + std::to_string(kNobody),
                               "--regid=" + std::to_string(kNobody), "--clear-groups"});
        }
        run.commands.insert(run.commands.end(), mounts_.begin(), mounts_.end());
        run.commands.insert(run.commands.end(), {"c:", "call RUN.BAT"});
        const ProgramResult result = run_dosbox(run);
        ASSERT_EQ(result.status, 0) << "DOSBox did not finish the batch file:\n"
                                    << result.out << result.err;
    }

private:
    // mtools' name of a path on the image.
    static std::string image_path(const std::string& path_from_root) {
        std::string path = "::/";
        for (char c : path_from_root) path += c == '\\' ? '/' : c;
        return path;
    }

    ScratchDir scratch_;
    std::vector<std::string> mounts_;
    std::string image_;
};

// The batch lines that run one command line in dir and keep what it says:
// standard output in OUT.TXT, and ONE in EL1.TXT for ERRORLEVEL 1 or more,
// TWO in EL2.TXT for 2 or more.
std::vector<std::string> run_in(const std::string& dir, const std::string& command,
                                bool redirect = true) {
    return {dir.substr(0, 2), "cd " + dir.substr(2), command + (redirect ? " > OUT.TXT" : ""),
            "if errorlevel 1 echo ONE> EL1.TXT", "if errorlevel 2 echo TWO> EL2.TXT"};
}

// The DOS path of a file in dir, which may be a drive's root ("C:\").
std::string in_dir(const std::string& dir, const char* name) {
    return (dir.back() == '\\' ? dir : dir + "\\") + name;
}

// ERRORLEVEL as run_in keeps it.
int status_in(const DosMachine& machine, const std::string& dir) {
    const std::string one = machine.file(in_dir(dir, "EL1.TXT")).value_or("");
    const std::string two = machine.file(in_dir(dir, "EL2.TXT")).value_or("");
    if (two == "TWO\r\n") return 2;
    if (one == "ONE\r\n" && two.empty()) return 1;
    if (one.empty() && two.empty()) return 0;
    return -1;
}

// The whole script for lines 3 to 5, returning to dir.
std::string script(const std::string& dir, std::initializer_list<std::string> lines_3_to_5) {
    std::vector<std::string> lines(lines_3_to_5);
    lines.insert(lines.end(), {dir.substr(0, 2), "cd " + dir.substr(2)});
    return launcher_script(lines);
}

const std::string kLongOldScript = [] {
    std::string old;
    for (int i = 0; i < 40; ++i) old += "echo old line " + std::to_string(i) + "\r\n";
    return old;
}();

// A symbol's value in MKLAUNCH.COM's link map.
unsigned map_symbol(const std::string& name) {
    const std::string map = read_file(MKLAUNCH_MAP);
    const size_t at = map.find(" " + name + " = ");
    if (at == std::string::npos) {
        ADD_FAILURE() << name << " is not in " << MKLAUNCH_MAP;
        return 0;
    }
    return static_cast<unsigned>(std::stoul(map.substr(map.rfind("0x", at)), nullptr, 16));
}

// Four upper-case hex digits, as SIMDOS takes and writes numbers.
std::string hex4(unsigned value) {
    std::string digits;
    for (int shift = 12; shift >= 0; shift -= 4)
        digits += "0123456789ABCDEF"[(value >> shift) & 15];
    return digits;
}

// MKLAUNCH C:\ART\LOGO.ANS run by SIMDOS with the given options, and what
// SIMDOS.LOG then says when nothing went wrong with the vectors.
std::string simdos(const std::string& options) {
    return "SIMDOS " + options + " C:\\BIN\\MKLAUNCH.COM C:\\ART\\LOGO.ANS";
}
std::string simdos_log(unsigned prompts, unsigned breaks) {
    return "prompts " + hex4(prompts) + "\r\nbreaks " + hex4(breaks) +
           "\r\nvectors back\r\nstack 0000\r\n";
}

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
            {"C:\\CASES\\HELP", "MKLAUNCH /?", std::nullopt, std::nullopt, kDosUsage, 0},
            {"C:\\CASES\\HELPOLD", "MKLAUNCH /? C:\\ART\\LOGO.ANS", "old\r\n", "old\r\n", kDosUsage,
             0},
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

// The most bytes MKLAUNCH.COM may take. Every byte of a .COM program is
// loaded and read from a floppy on an old PC; a compiler that makes it
// larger is to be noticed, though the build itself never fails for size,
// since a packager's other g++ may give other bytes.
constexpr uintmax_t kSizeBar = 2560;

TEST(DosSize, StaysWithinItsBar) {
    const uintmax_t size = std::filesystem::file_size(MKLAUNCH_COM);
    EXPECT_LE(size, kSizeBar) << "MKLAUNCH.COM is " << size << " bytes, " << size - kSizeBar
                              << " over the bar of " << kSizeBar;
}

TEST(DosUsage, NamesTheProgramItsVersionAndSyntax) {
    const std::string usage(kDosUsage);
    EXPECT_EQ(usage.rfind("MKLAUNCH " MKLAUNCH_VERSION " ", 0), 0U) << usage;
    EXPECT_NE(usage.find("\r\nMKLAUNCH [drive:][path]filename\r\n"), std::string::npos);
    for (const char* needed : {"PROCESS.BAT", "ERRORLEVEL 0", "1: not written", "386"}) {
        EXPECT_NE(usage.find(needed), std::string::npos) << needed;
    }
    for (size_t line = 0, end = 0; (end = usage.find("\r\n", line)) != std::string::npos;
         line = end + 2) {
        EXPECT_LE(end - line, 79U) << usage.substr(line, end - line);
    }
}

// Under DOS 1 the program says so and ends before it touches any file;
// with the version back it works again.
TEST(DosVersion, RefusesDos1) {
    MKLAUNCH_NEEDS("dosbox");
    DosMachine machine;
    write_file(machine.host_path("C:\\OLD\\PROCESS.BAT"), "old\r\n");
    make_dirs(machine.host_path("C:\\NEW"));
    make_dirs(machine.host_path("C:\\AGAIN"));
    std::vector<std::string> lines{"ver set 1 10"};
    for (const char* dir : {"C:\\OLD", "C:\\NEW"}) {
        const std::vector<std::string> run = run_in(dir, "MKLAUNCH C:\\ART\\LOGO.ANS");
        lines.insert(lines.end(), run.begin(), run.end());
    }
    lines.emplace_back("ver set 5 0");
    const std::vector<std::string> again = run_in("C:\\AGAIN", "MKLAUNCH C:\\ART\\LOGO.ANS");
    lines.insert(lines.end(), again.begin(), again.end());
    machine.boot(lines);

    const std::string refusal = "This program needs DOS 2.0 or later.\r\n";
    EXPECT_EQ(machine.file("C:\\OLD\\PROCESS.BAT"), "old\r\n");
    EXPECT_EQ(machine.file("C:\\OLD\\OUT.TXT"), refusal);
    EXPECT_EQ(machine.file("C:\\NEW\\PROCESS.BAT"), std::nullopt);
    EXPECT_EQ(machine.file("C:\\NEW\\OUT.TXT"), refusal);
    EXPECT_EQ(machine.file("C:\\AGAIN\\PROCESS.BAT"),
              script("C:\\AGAIN", {"C:", "cd \\ART", "korvid LOGO.ANS"}));
    EXPECT_EQ(machine.file("C:\\AGAIN\\OUT.TXT"), "");
    EXPECT_EQ(status_in(machine, "C:\\AGAIN"), 0);
}

// DOS 2 has no Fail answer: there a disk error goes to the handler that
// was in place, as without the program's own (here the prompt's stand-in,
// which answers Abort: status 0 and no file).
TEST(DosVersion, LeavesDiskErrorsToTheCallerUnderDos2) {
    MKLAUNCH_NEEDS("dosbox");
    DosMachine machine;
    make_dirs(machine.host_path("C:\\DOS2"));
    std::vector<std::string> lines{"ver set 2 11"};
    const std::vector<std::string> run = run_in("C:\\DOS2", simdos("/F3CE"));
    lines.insert(lines.end(), run.begin(), run.end());
    machine.boot(lines);
    EXPECT_EQ(machine.file("C:\\DOS2\\PROCESS.BAT"), std::nullopt);
    EXPECT_EQ(machine.file("C:\\DOS2\\OUT.TXT"), "");
    EXPECT_EQ(machine.file("C:\\DOS2\\SIMDOS.LOG"), simdos_log(1, 0));
    EXPECT_EQ(status_in(machine, "C:\\DOS2"), 0);
}

// DOSBox enforces a read-only host file only for an unprivileged user,
// which it runs as when the tests run as root.
TEST(DosReadOnly, KeepsAReadOnlyScript) {
    MKLAUNCH_NEEDS("dosbox");
    DosMachine machine(ScratchDir::Reach::kEveryone);
    const std::string script_path = machine.host_path("C:\\RO\\PROCESS.BAT");
    write_file(script_path, "old\r\n");
    ASSERT_EQ(chmod(script_path.c_str(), 0444), 0);
    machine.boot(run_in("C:\\RO", "MKLAUNCH C:\\ART\\LOGO.ANS"), true);
    EXPECT_EQ(machine.file("C:\\RO\\PROCESS.BAT"), "old\r\n");
    EXPECT_EQ(machine.file("C:\\RO\\OUT.TXT"), kCreateMessage);
    EXPECT_EQ(status_in(machine, "C:\\RO"), 1);
}

// DOSBox answers a write on a full disk as done: its host writes are
// buffered, and the failure comes at a close it does not check. A file-size
// limit on DOSBox's process (its signal ignored) shows the same: the script
// is left cut, or empty. The length read back after the close tells, and
// the run ends as a failed write does, with no script left. ERRORLEVEL is
// kept as a directory, which no size limit stops.
TEST(DosFullDisk, ReportsTheBytesTheHostLost) {
    MKLAUNCH_NEEDS("dosbox", "prlimit");
    DosMachine machine;
    struct Case {
        const char* limit;
        std::string dir;
    };
    const Case cases[] = {{"20", "C:\\CUT"}, {"0", "C:\\EMPTY"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        make_dirs(machine.host_path(c.dir));
        machine.boot({"C:", "cd " + c.dir.substr(2), "MKLAUNCH C:\\ART\\LOGO.ANS",
                      "if errorlevel 1 md EL1", "if errorlevel 2 md EL2"},
                     false,
                     {"sh", "-c", "trap '' XFSZ; exec \"$@\"", "sh", "prlimit",
                      std::string("--fsize=") + c.limit});
        EXPECT_EQ(machine.file(c.dir + "\\PROCESS.BAT"), std::nullopt);
        EXPECT_TRUE(std::filesystem::is_directory(machine.host_path(c.dir + "\\EL1")));
        EXPECT_FALSE(std::filesystem::exists(machine.host_path(c.dir + "\\EL2")));
    }
}

}  // namespace
}  // namespace mklaunch::testing

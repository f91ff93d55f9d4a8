// MKLAUNCH.COM under DOSBox beside the main suite: the DOS versions it
// refuses or treats apart, a read-only script, a host that loses bytes at
// the close, and its usage and size. Each test boots DOSBox itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/dos/dos_machine.h"
#include "tests/support/manual_usage.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

// The most bytes MKLAUNCH.COM may take. Every byte of a .COM program is
// loaded and read from a floppy on an old PC; a compiler that makes it
// larger is to be noticed, though the build itself never fails for size,
// since a packager's other g++ may give other bytes.
constexpr uintmax_t kSizeBar = 2135;

TEST(DosSize, StaysWithinItsBar) {
    const uintmax_t size = std::filesystem::file_size(MKLAUNCH_COM);
    EXPECT_LE(size, kSizeBar) << "MKLAUNCH.COM is " << size << " bytes, " << size - kSizeBar
                              << " over the bar of " << kSizeBar;
}

// The usage that the manual shows, which the DOSBox runs compare with what
// MKLAUNCH /? prints, names the program, its version and syntax, and fits
// a DOS screen.
TEST(DosUsage, NamesTheProgramItsVersionAndSyntax) {
    const std::string usage = usage_in_manual(read_file(MKLAUNCH_MANUAL));
    EXPECT_EQ(usage.rfind("MKLAUNCH " MKLAUNCH_VERSION " ", 0), 0U) << usage;
    EXPECT_NE(usage.find("\r\nMKLAUNCH [drive:][path]filename\r\n"), std::string::npos) << usage;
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

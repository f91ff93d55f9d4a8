#include "launcher/run.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "launcher/memory/memory_platform.h"
#include "tests/support/expected_output.h"

namespace mklaunch {
namespace {

using Reports = std::vector<Failure>;
constexpr Failure kCannotCreate = Failure::kCannotCreate;
constexpr Failure kCannotWrite = Failure::kCannotWrite;

// The whole file for the five lines that vary.
std::string script(const std::vector<std::string>& lines_3_to_7) {
    return testing::launcher_script(lines_3_to_7);
}

// Every value at its longest and made of '%', each of which is doubled.
const std::string kLongestPath =
    "Z:\\" + std::string(63, '%') + "\\" + std::string(8, '%') + ".%%%";

// A directory cut to 65 characters whose 64th is a separator.
const std::string kCutAfterASeparator = "C:\\" + std::string(62, 'D') + "\\EF\\X.ANS";

// The '|' is the 81st character, past what the split looks at.
const std::string kPipePastTheCut = "C:\\" + std::string(77, 'A') + "|";

struct ScriptCase {
    const char* path;  // null: no argument
    char drive_letter;
    std::string directory;
    std::string expected;
};

TEST(Run, WritesTheSevenLines) {
    const ScriptCase cases[] = {
        {"C:\\ART\\LOGO.ANS", 'C', "WORK\\SUB",
         script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\WORK\\SUB"})},
        {"D:\\X\\Y\\Z.TXT", 'C', "WORK\\SUB",
         script({"D:", "cd \\X\\Y", "korvid Z.TXT", "C:", "cd \\WORK\\SUB"})},
        {"LOGO.ANS", 'A', "", script({"", "cd ", "korvid LOGO.ANS", "A:", "cd \\"})},
        // In a drive's root, line 4 must still change directory.
        {"C:\\LOGO.ANS", 'C', "WORK\\SUB",
         script({"C:", "cd \\", "korvid LOGO.ANS", "C:", "cd \\WORK\\SUB"})},
        {"\\LOGO.ANS", 'C', "", script({"", "cd \\", "korvid LOGO.ANS", "C:", "cd \\"})},
        {"C:/LOGO.ANS", 'C', "", script({"C:", "cd \\", "korvid LOGO.ANS", "C:", "cd \\"})},
        // Some command processors read "cd /ART" as a switch.
        {"C:/ART/SUB/LOGO.ANS", 'C', "",
         script({"C:", "cd \\ART\\SUB", "korvid LOGO.ANS", "C:", "cd \\"})},
        {"ART/SUB\\LOGO.ANS", 'C', "",
         script({"", "cd ART\\SUB", "korvid LOGO.ANS", "C:", "cd \\"})},
        // No separator is left at the end of line 4 but the root's: DR-DOS's
        // cd refuses "cd \ART\".
        {"C:/ART/.", 'C', "", script({"C:", "cd \\ART", "korvid ", "C:", "cd \\"})},
        {"C:\\ART\\\\X.ANS", 'C', "", script({"C:", "cd \\ART", "korvid X.ANS", "C:", "cd \\"})},
        {"C:\\ART\\\\\\", 'C', "", script({"C:", "cd \\ART", "korvid ", "C:", "cd \\"})},
        {"C:\\.", 'C', "", script({"C:", "cd \\", "korvid ", "C:", "cd \\"})},
        {"ART\\\\X.ANS", 'C', "", script({"", "cd ART", "korvid X.ANS", "C:", "cd \\"})},
        {kCutAfterASeparator.c_str(), 'C', "",
         script({"C:", "cd \\" + std::string(62, 'D'), "korvid X.ANS", "C:", "cd \\"})},
        {nullptr, 'C', "WORK\\SUB", script({"", "cd ", "korvid ", "C:", "cd \\WORK\\SUB"})},
        {"C:LOGO.ANS", 'C', "", script({"C:", "cd ", "korvid LOGO.ANS", "C:", "cd \\"})},
        {"C:\\ART\\..", 'C', "", script({"C:", "cd \\ART\\.", "korvid ", "C:", "cd \\"})},
        {"C:\\ART\\..ANS", 'C', "", script({"C:", "cd \\ART", "korvid .ANS", "C:", "cd \\"})},
        {"d:\\art\\logo.ans", 'D', "",
         script({"d:", "cd \\art", "korvid logo.ans", "D:", "cd \\"})},
        // Only a directory of exactly "-" means something else to cd.
        {"\\-\\X.ANS", 'C', "", script({"", "cd \\-", "korvid X.ANS", "C:", "cd \\"})},
        {"--\\-", 'C', "-", script({"", "cd --", "korvid -", "C:", "cd \\-"})},
        // A blank that the extension's cut removes never reaches the file.
        {"LOGO.ANS ", 'C', "", script({"", "cd ", "korvid LOGO.ANS", "C:", "cd \\"})},
        // A '%' from outside is doubled so the command processor passes it on.
        {"C:\\50%\\100%.A%", 'C', "RATE%\\%PATH%",
         script({"C:", "cd \\50%%", "korvid 100%%.A%%", "C:", "cd \\RATE%%\\%%PATH%%"})},
        {"z:X", 'C', "", script({"z:", "cd ", "korvid X", "C:", "cd \\"})},
        // Bytes that the cuts remove never reach the file.
        {"C:\\ART\\ABCDEFGH>.ANS|", 'C', "",
         script({"C:", "cd \\ART", "korvid ABCDEFGH.ANS", "C:", "cd \\"})},
        {kPipePastTheCut.c_str(), 'C', "",
         script({"C:", "cd \\", "korvid AAAAAAAA", "C:", "cd \\"})},
        {kLongestPath.c_str(), 'C', std::string(80, '%'),
         script({"Z:", "cd \\" + std::string(126, '%'),
                 "korvid " + std::string(16, '%') + "." + std::string(6, '%'),
                 "C:", "cd \\" + std::string(160, '%')})},
        {"C:\\ART\\LOGO.ANS", 'C', std::string(80, 'D'),
         script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\" + std::string(80, 'D')})},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.path == nullptr ? "no argument" : c.path);
        MemoryPlatform os;
        os.drive_letter = c.drive_letter;
        os.directory = c.directory;
        EXPECT_EQ(run(os, c.path), 0);
        EXPECT_EQ(os.exit_status, 0);
        EXPECT_EQ(os.file_content, c.expected);
        EXPECT_EQ(os.reports, Reports{});
        EXPECT_FALSE(os.file_open);
    }
}

TEST(Run, RefusesBytesThatChangeTheScript) {
    struct RefusalCase {
        const char* path;
        std::string directory;
    };
    const RefusalCase cases[] = {
        {"C:\\ART\\A>B.ANS", "WORK"},
        {"C:\\ART\\A<B.ANS", "WORK"},
        {"C:\\A|B\\X.ANS", "WORK"},
        {"<:X.ANS", "WORK"},
        {"C:\\ART\\X.A\x1B", "WORK"},
        {"C:\\ART\\X\r", "WORK"},
        {"C:\\A\nB\\X.ANS", "WORK"},
        {"C:\\ART\\\x01.ANS", "WORK"},
        {"C:\\ART\\LOGO.ANS", "W>RK"},
        {"C:\\ART\\LOGO.ANS", "WORK\x1F"},
        // 4DOS's command separator and quote, blanks and tabs, in each part.
        {"C:\\UP\\A^MARK\\X.ANS", "WORK"},
        {"C:\\UP\\A^B.ANS", "WORK"},
        {"C:\\UP\\AB.A^S", "WORK"},
        {"C:\\ART\\LOGO.ANS", "UP\\A^B"},
        {"C:\\UP\\A`B\\X.ANS", "WORK"},
        {"C:\\UP\\A`B`C.ANS", "WORK"},
        {"C:\\UP\\X.A`S", "WORK"},
        {"C:\\ART\\LOGO.ANS", "A`B"},
        {"C:\\MY ART\\X.ANS", "WORK"},
        {"C:\\ART\\X && MK", "WORK"},
        {"C:\\ART\\X. S", "WORK"},
        {"C:\\ART\\LOGO.ANS", "MY ART"},
        {"C:\\A\tB\\X.ANS", "WORK"},
        {"C:\\ART\\A\tB.ANS", "WORK"},
        {"C:\\ART\\X.\tS", "WORK"},
        {"C:\\ART\\LOGO.ANS", "A\tB"},
        // NT's cmd's command separator, in each part.
        {"C:\\UP\\R&MARK\\X.ANS", "WORK"},
        {"C:\\UP\\X&MARK", "WORK"},
        {"C:\\UP\\X.A&M", "WORK"},
        {"C:\\ART\\LOGO.ANS", "Q&MARK"},
        // Network names, which no DOS cd changes to.
        {"\\\\S\\X.ANS", "WORK"},
        {"//S/X.ANS", "WORK"},
        {"\\/S\\X.ANS", "WORK"},
        {"\\\\X.ANS", "WORK"},
        // cd sees no drive: after "C:", "cd \\\\S" is still a share.
        {"C:\\\\S\\X.ANS", "WORK"},
        {"C://X.ANS", "WORK"},
        // Drives that are not letters: DR-DOS asks before a line that starts
        // with '?'; ';', ':' and '@' start comments, labels and silent lines.
        {"?:\\ART\\X.ANS", "WORK"},
        {"1:\\ART\\X.ANS", "WORK"},
        {";:\\ART\\X.ANS", "WORK"},
        {"::\\ART\\X.ANS", "WORK"},
        {"@:\\ART\\X.ANS", "WORK"},
        {"&:\\ART\\X.ANS", "WORK"},
        {"[:X.ANS", "WORK"},
        {"\xC1:X.ANS", "WORK"},
        {"%:X.ANS", "WORK"},
        // "cd -" goes back to the previous directory in 4DOS.
        {"-\\X.ANS", "WORK"},
        {"C:-/X.ANS", "WORK"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.path + (" in " + c.directory));
        MemoryPlatform os;
        os.directory = c.directory;
        os.file_exists = true;
        os.file_content = "old script\r\n";
        EXPECT_EQ(run(os, c.path), 1);
        EXPECT_EQ(os.exit_status, 1);
        EXPECT_EQ(os.reports, Reports{Failure::kInvalidPath});
        EXPECT_EQ(os.file_content, "old script\r\n");
        EXPECT_EQ(os.events.find("create"), std::string::npos) << os.events;
    }
}

// Each way the file can fail the run, with the failure reported and what is left.
TEST(Run, ReportsFileFailures) {
    struct FailureCase {
        const char* what;
        void (*arrange)(MemoryPlatform&);
        Failure failure;
        bool file_left;
        std::string content_left;
    };
    const FailureCase cases[] = {
        {"create fails", [](MemoryPlatform& os) { os.fail_create = true; }, kCannotCreate, false,
         ""},
        {"read-only file",
         [](MemoryPlatform& os) {
             os.file_exists = os.file_read_only = true;
             os.file_content = "keep me\r\n";
         },
         kCannotCreate, true, "keep me\r\n"},
        {"directory of that name", [](MemoryPlatform& os) { os.file_is_directory = true; },
         kCannotCreate, false, ""},
        {"directory unknown", [](MemoryPlatform& os) { os.fail_current_directory = true; },
         kCannotCreate, false, ""},
        {"directory too long", [](MemoryPlatform& os) { os.directory = std::string(81, 'D'); },
         kCannotCreate, false, ""},
        {"write fails", [](MemoryPlatform& os) { os.fail_write = true; }, kCannotWrite, false, ""},
        {"short write", [](MemoryPlatform& os) { os.write_limit = 20; }, kCannotWrite, false, ""},
        {"close fails", [](MemoryPlatform& os) { os.fail_close = true; }, kCannotWrite, false, ""},
        // A host that loses bytes at a close it calls good, and a file
        // that cannot be opened again to tell its length.
        {"bytes lost at the close", [](MemoryPlatform& os) { os.lost_at_close = 5; }, kCannotWrite,
         false, ""},
        {"all bytes lost at the close", [](MemoryPlatform& os) { os.lost_at_close = 1000; },
         kCannotWrite, false, ""},
        {"reopen fails", [](MemoryPlatform& os) { os.fail_reopen = true; }, kCannotWrite, false,
         ""},
        {"cannot be put in place", [](MemoryPlatform& os) { os.fail_put_in_place = true; },
         kCannotWrite, false, ""},
        // What a removal that fails leaves must run nothing.
        {"short write, removal fails",
         [](MemoryPlatform& os) {
             os.write_limit = 20;
             os.fail_remove = true;
         },
         kCannotWrite, true, ""},
        {"close fails, removal fails",
         [](MemoryPlatform& os) {
             os.fail_close = true;
             os.fail_remove = true;
         },
         kCannotWrite, true, ""},
        {"bytes lost at the close, removal fails",
         [](MemoryPlatform& os) {
             os.lost_at_close = 5;
             os.fail_remove = true;
         },
         kCannotWrite, true, ""},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryPlatform os;
        c.arrange(os);
        EXPECT_EQ(run(os, "C:\\ART\\LOGO.ANS"), 1);
        EXPECT_EQ(os.exit_status, 1);
        EXPECT_EQ(os.reports, Reports{c.failure});
        EXPECT_EQ(os.file_exists, c.file_left);
        EXPECT_EQ(os.file_content, c.content_left);
        EXPECT_FALSE(os.file_open);
    }
}

TEST(Run, WritesTheScriptInOneWriteAndClosesIt) {
    MemoryPlatform os;
    os.file_exists = true;
    os.file_content = std::string(1000, 'x');
    EXPECT_EQ(run(os, "C:\\ART\\LOGO.ANS"), 0);
    EXPECT_EQ(os.events, "console? directory drive create write close length? in-place end");
    EXPECT_EQ(os.file_content,
              script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\WORK\\SUB"}));
}

// On a console the message goes out when the failure is found; redirected
// to a file it waits for the end of the process.
TEST(Run, HoldsMessagesOnlyWhenRedirected) {
    struct OutputCase {
        bool console;
        std::string events;
    };
    const OutputCase cases[] = {
        {true, "console? directory drive create write empty close stdout remove end"},
        {false, "console? directory drive create write empty close remove stdout end"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.console ? "console" : "redirected");
        MemoryPlatform os;
        os.console = c.console;
        os.fail_write = true;
        run(os, "C:\\ART\\LOGO.ANS");
        EXPECT_EQ(os.events, c.events);
        EXPECT_EQ(os.reports, Reports{kCannotWrite});
    }
}

}  // namespace
}  // namespace mklaunch

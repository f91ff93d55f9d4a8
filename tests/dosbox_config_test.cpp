#include "platform/posix/dosbox_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "tests/support/scratch.h"

namespace mklaunch {
namespace {

using testing::ScratchDir;

// The drives as one line: "C=DIR@LINE" for a folder, "D=image@LINE",
// "E=relative:DIR@LINE", separated by blanks.
std::string described(const DosboxDrives& drives) {
    std::string text;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const DosboxDrives::Drive& drive = *drives.drive(letter);
        if (drive.kind == DosboxDrives::Kind::kNone) continue;
        if (!text.empty()) text += ' ';
        text += std::string(1, letter) + "=";
        if (drive.kind == DosboxDrives::Kind::kImage) text += "image";
        if (drive.kind == DosboxDrives::Kind::kRelative) text += "relative:";
        if (drive.kind != DosboxDrives::Kind::kImage) text += drive.dir;
        text += "@" + std::to_string(drive.source.line);
    }
    return text;
}

class DosboxConfig : public ::testing::Test {
public:
    DosboxConfig(const DosboxConfig&) = delete;
    DosboxConfig& operator=(const DosboxConfig&) = delete;
    DosboxConfig(DosboxConfig&&) = delete;
    DosboxConfig& operator=(DosboxConfig&&) = delete;

protected:
    DosboxConfig() {
        testing::make_dirs(dos_);
        testing::make_dirs(scratch_.path() + "/my dos");
        testing::make_dirs(scratch_.path() + "/CD");
        const char* home = getenv("HOME");
        if (home != nullptr) old_home_ = home;
        setenv("HOME", scratch_.path().c_str(), 1);
    }
    ~DosboxConfig() override {
        if (old_home_.empty()) {
            unsetenv("HOME");
        } else {
            setenv("HOME", old_home_.c_str(), 1);
        }
    }

    ScratchDir scratch_;
    const std::string dos_ = scratch_.path() + "/dos";
    std::string old_home_;
};

TEST_F(DosboxConfig, TakesTheMountLinesOfTheAutoexecSection) {
    const std::string& dos = dos_;
    const std::string cd = scratch_.path() + "/CD";
    const std::string spaced = scratch_.path() + "/my dos";
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"a plain line", "[autoexec]\nmount c " + dos + "\n", "C=" + dos + "@2"},
        {"any case, a colon, '@'", "[AUTOEXEC]\n@MOUNT C: " + dos + "\nMount d " + cd + "\n",
         "C=" + dos + "@2 D=" + cd + "@3"},
        {"a quoted folder", "[autoexec]\nmount c \"" + spaced + "\"\n", "C=" + spaced + "@2"},
        {"the home folder", "[autoexec]\nmount c ~/dos\n", "C=" + dos + "@2"},
        {"options after and before",
         "[autoexec]\nmount d " + cd + " -t cdrom -label ART -freesize 10\nmount -t dir e " + dos +
             "\n",
         "D=" + cd + "@2 E=" + dos + "@3"},
        {"blanks, tabs and CR LF", "[autoexec]\r\n \t mount\tc  " + dos + " \r\n",
         "C=" + dos + "@2"},
        {"comments and other commands",
         "[autoexec]\n# mount c " + dos + "\n%mount d " + dos + "\nrem mount e " + dos +
             "\necho mount f " + dos + "\nc:\n",
         ""},
        {"unmounting", "[autoexec]\nmount c " + dos + "\nmount -u c\nmount d " + cd + "\n",
         "D=" + cd + "@4"},
        {"the first mount of a drive is kept",
         "[autoexec]\nmount c " + dos + "\nmount c " + cd + "\n", "C=" + dos + "@2"},
        {"no [autoexec] section", "[sdl]\nmount c " + dos + "\n", ""},
        {"the next section ends it", "[autoexec]\n[cpu]\nmount c " + dos + "\n", ""},
        {"images",
         "[autoexec]\nimgmount a floppy.img -t floppy\nIMGMOUNT 2 hdd.img -size 512,63,16,142\n",
         "A=image@2"},
        {"a relative folder", "[autoexec]\nmount c dos\n", "C=relative:dos@2"},
        {"a folder that is not there", "[autoexec]\nmount c " + dos + "/NONE\n", ""},
        {"lines that only ask", "[autoexec]\nmount\nmount c\nmount -cd\nmount 1 " + dos + "\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DosboxDrives drives;
        Message problem;
        ::testing::internal::CaptureStderr();  // the warnings have a test of their own
        EXPECT_TRUE(apply_dosbox_config(c.text, "dosbox.conf", drives, problem)) << problem.text();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(described(drives), c.expected);
        EXPECT_EQ(drives.empty(), c.expected.empty());
        if (c.expected.empty()) continue;
        EXPECT_EQ(drives.drive(c.expected[0])->source.file, std::string("dosbox.conf"));
    }
}

// What DOSBox cannot mount is said, with the file and line, and left out.
TEST_F(DosboxConfig, WarnsOfWhatItCannotMount) {
    DosboxDrives drives;
    Message problem;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(apply_dosbox_config(
        "[autoexec]\nmount c " + dos_ + "\nmount c " + dos_ + "\nmount d " + dos_ + "/NONE\n",
        "my.conf", drives, problem));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "mklaunch: warning: my.conf:3: the drive is already mounted (from my.conf:2), "
              "which DOSBox keeps\n"
              "mklaunch: warning: my.conf:4: " +
                  dos_ +
                  "/NONE: cannot mount as drive D: No such file or directory; DOSBox "
                  "leaves it unmounted\n");
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");
}

TEST_F(DosboxConfig, ReadsAFileAndSaysWhyItCannot) {
    const std::string file = scratch_.path() + "/dosbox.conf";
    testing::write_file(file, "[autoexec]\nmount c ~/dos\n");
    DosboxDrives drives;
    Message problem;
    ASSERT_TRUE(read_dosbox_config(file.c_str(), drives, problem)) << problem.text();
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");

    const std::string missing = scratch_.path() + "/none.conf";
    EXPECT_FALSE(read_dosbox_config(missing.c_str(), drives, problem));
    EXPECT_EQ(std::string(problem.text()),
              "cannot read " + missing + ": No such file or directory");
    EXPECT_EQ(errno, ENOENT);
}

// A folder word longer than a message holds would be cut into another
// folder (".../REAL" and thousands of slashes, then "/SUB", cut in the
// slashes, is .../REAL): the line is refused whole, naming it.
TEST_F(DosboxConfig, RefusesAFolderTooLongToHoldWhole) {
    testing::make_dirs(dos_ + "/REAL/SUB");
    const std::string folder = dos_ + "/REAL" + std::string(9000, '/') + "SUB";
    DosboxDrives drives;
    Message problem;
    EXPECT_FALSE(apply_dosbox_config("[sdl]\n[autoexec]\nmount c " + folder + "\n", "my.conf",
                                     drives, problem));
    EXPECT_EQ(std::string(problem.text()),
              "my.conf:3: a word of this mount line is longer than a host path can be");
    EXPECT_TRUE(drives.empty());
}

// Only a regular file is read, and /dev/null as an empty one, and nothing
// is waited on; a configuration of exactly the size limit is read whole.
TEST_F(DosboxConfig, ReadsOnlyFilesAndNeverWaits) {
    const std::string fifo = scratch_.path() + "/fifo.conf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    DosboxDrives drives;
    Message problem;
    EXPECT_FALSE(read_dosbox_config(fifo.c_str(), drives, problem));
    EXPECT_EQ(std::string(problem.text()),
              "cannot read " + fifo + ": a FIFO, not a DOSBox configuration file");
    EXPECT_FALSE(read_dosbox_config(dos_.c_str(), drives, problem));
    EXPECT_EQ(std::string(problem.text()),
              "cannot read " + dos_ + ": a folder, not a DOSBox configuration file");

    constexpr size_t kLimit = size_t{1} << 20;
    const std::string line = "[autoexec]\nmount c " + dos_ + "\n";
    const std::string file = scratch_.path() + "/big.conf";
    testing::write_file(file, line + std::string(kLimit - line.size(), '#'));
    ASSERT_TRUE(read_dosbox_config(file.c_str(), drives, problem)) << problem.text();
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");
    testing::write_file(file, line + std::string(kLimit - line.size() + 1, '#'));
    EXPECT_FALSE(read_dosbox_config(file.c_str(), drives, problem));
    EXPECT_EQ(std::string(problem.text()),
              "cannot read " + file + ": larger than a DOSBox configuration");
}

}  // namespace
}  // namespace mklaunch

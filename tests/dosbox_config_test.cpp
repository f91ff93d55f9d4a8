#include "platform/posix/dosbox_config.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "tests/support/mount_rows.h"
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
        if (drive.kind == DosboxDrives::Kind::kUnusable) text += "unusable:";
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

// The folders that DOSBox reads each row as mounting, by name ("C=A").
TEST_F(DosboxConfig, ReadsTheLinesAsDosboxDoes) {
    testing::make_dirs(scratch_.path() + "/A");
    testing::make_dirs(scratch_.path() + "/B");
    testing::make_dirs(scratch_.path() + "/S S");
    for (const testing::MountRow& row : testing::mount_rows()) {
        SCOPED_TRACE(row.what);
        DosboxDrives drives;
        Message problem;
        ::testing::internal::CaptureStderr();  // the warnings have a test of their own
        EXPECT_TRUE(apply_dosbox_config(testing::filled_in(row.text, scratch_.path()),
                                        "dosbox.conf", drives, problem))
            << problem.text();
        ::testing::internal::GetCapturedStderr();
        std::string mounted;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const DosboxDrives::Drive& drive = *drives.drive(letter);
            if (drive.kind != DosboxDrives::Kind::kFolder) continue;
            const std::string folder = drive.dir;
            const std::string name = folder.substr(folder.rfind('/') + 1);
            if (!mounted.empty()) mounted += ' ';
            mounted += std::string(1, letter) + "=" + (name == "S S" ? "S" : name);
        }
        EXPECT_EQ(mounted, row.drives);
    }
}

// What a line leaves besides folders: images, drives that cannot be used
// with the line they came from, and lines that only ask.
TEST_F(DosboxConfig, KeepsWhatItCannotUseWithItsLine) {
    const std::string& dos = dos_;
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"images",
         "[autoexec]\nimgmount a floppy.img -t floppy\nIMGMOUNT 2 hdd.img -size 512,63,16,142\n",
         "A=image@2"},
        {"a relative folder, which DOSBox keeps", "[autoexec]\nmount c dos\nmount c " + dos + "\n",
         "C=unusable:dos@2"},
        {"a folder that is not there", "[autoexec]\nmount c " + dos + "/NONE\n",
         "C=unusable:" + dos + "/NONE@2"},
        {"$HOME", "[autoexec]\nmount e $HOME/dos\n", "E=unusable:$HOME/dos@2"},
        {"Z:", "[autoexec]\nmount z " + dos + "\n", "Z=unusable:" + dos + "@2"},
        {"an overlay", "[autoexec]\nmount c " + dos + " -t overlay\n", "C=unusable:" + dos + "@2"},
        {"lines that only ask", "[autoexec]\nmount\nmount c\nmount -cd\nmount 1 " + dos + "\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DosboxDrives drives;
        Message problem;
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(apply_dosbox_config(c.text, "dosbox.conf", drives, problem)) << problem.text();
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(described(drives), c.expected);
        EXPECT_EQ(drives.empty(), c.expected.empty());
    }
    // DOSBox Staging shows an overlay's copies over the folder's files.
    DosboxDrives drives;
    Message problem;
    EXPECT_TRUE(apply_dosbox_config(
        "[autoexec]\nmount c " + dos + "\nmount c " + dos_ + "/../CD -t overlay\n", "staging.conf",
        drives, problem, Dosbox::kStaging));
    EXPECT_EQ(described(drives), "C=unusable:" + dos + "@3");
    EXPECT_NE(std::string(drives.drive('C')->reason).find("overlay"), std::string::npos);
}

// A second MOUNT of a drive, which DOSBox ignores, is said, naming the
// drive and both lines; so is a byte order mark that hides [autoexec].
TEST_F(DosboxConfig, WarnsOfWhatDosboxIgnores) {
    DosboxDrives drives;
    Message problem;
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(apply_dosbox_config("[autoexec]\nmount c " + dos_ + "\nmount c " + dos_ +
                                        "\n\xEF\xBB\xBF[autoexec]\nmount d " + dos_ + "\n",
                                    "my.conf", drives, problem));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "mklaunch: warning: my.conf:3: drive C: is already mounted (from my.conf:2), "
              "which DOSBox keeps\n"
              "mklaunch: warning: my.conf:4: a byte order mark (BOM) before [autoexec] hides "
              "the section from DOSBox, which mounts none of its drives; save the file without "
              "one\n");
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

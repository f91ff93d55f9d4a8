#include "dosbox/dosbox_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/memory/memory_host.h"
#include "host/text.h"
#include "tests/support/mount_rows.h"

namespace mklaunch {
namespace {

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
        if (drive.kind == DosboxDrives::Kind::kUnusable)
            text += "unusable:" + std::string(drive.written);
        if (drive.kind == DosboxDrives::Kind::kFolder) text += drive.folder;
        text += "@" + std::to_string(drive.source.line);
        if (drive.overlaid) {
            text +=
                "+" + std::string(drive.overlay) + "@" + std::to_string(drive.overlay_source.line);
        }
    }
    return text;
}

// A home folder that holds the folders the lines mount, in memory.
class DosboxConfig : public ::testing::Test {
protected:
    DosboxConfig() {
        memory_host::reset();
        memory_host::set_home(home_);
        for (const char* name : {"dos", "my dos", "CD", "A", "B", "S S"}) {
            memory_host::add_folder(home_ + "/" + name);
        }
        memory_host::add_file(dos_ + "/floppy.img", "");
    }

    const std::string home_ = "/home/ann";
    const std::string dos_ = home_ + "/dos";
    // The warnings the reader handed over, each on a line.
    std::string warned_;
    const Warnings warnings_{[](void* context, const Text& warning) {
                                 *static_cast<std::string*>(context) += warning.text();
                                 *static_cast<std::string*>(context) += '\n';
                             },
                             &warned_};
};

// The folders a row mounts as the program reads it with a build's rules,
// by name ("C=A D=B"), and a drive DOSBox may mount that the program keeps
// from use ("D=?").
std::string mounted_by(const std::string& text, Dosbox dosbox, const Warnings& warnings) {
    DosboxDrives drives;
    Text problem;
    EXPECT_TRUE(apply_dosbox_config(text, "dosbox.conf", drives, problem, warnings, dosbox))
        << problem.text();
    std::string mounted;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const DosboxDrives::Drive& drive = *drives.drive(letter);
        const bool kept_from_use = drive.kind == DosboxDrives::Kind::kUnusable && drive.in_dosbox;
        if (drive.kind != DosboxDrives::Kind::kFolder && !kept_from_use) continue;
        // A drive with an overlay shows both folders' files, as a DOSBox
        // lists them: by the folders' names, in order.
        std::vector<std::string> names{"?"};
        if (!kept_from_use) {
            names = {drive.folder};
            if (drive.overlaid) names.emplace_back(drive.overlay);
            for (std::string& name : names) {
                name = name.substr(name.rfind('/') + 1);
                if (name == "S S") name = "S";
            }
            std::sort(names.begin(), names.end());
        }
        for (const std::string& name : names) {
            if (!mounted.empty()) mounted += ' ';
            mounted += std::string(1, letter) + "=" + name;
        }
    }
    return mounted;
}

// Each row as each build reads it, where that build was seen to read it.
TEST_F(DosboxConfig, ReadsTheLinesAsEachDosboxDoes) {
    for (const testing::MountRow& row : testing::mount_rows()) {
        SCOPED_TRACE(row.what);
        const std::string text = testing::filled_in(row.text, home_);
        const char* dosbox = row.program != nullptr ? row.program : row.drives;
        EXPECT_EQ(mounted_by(text, Dosbox::k074, warnings_), dosbox) << "DOSBox 0.74-3";
        const char* x = row.program_x != nullptr ? row.program_x
                        : row.x != nullptr       ? row.x
                                                 : dosbox;
        EXPECT_EQ(mounted_by(text, Dosbox::kX, warnings_), x) << "DOSBox-X";
        if (row.staging != nullptr) {
            EXPECT_EQ(mounted_by(text, Dosbox::kStaging, warnings_),
                      row.program != nullptr ? row.program : row.staging)
                << "DOSBox Staging";
        }
    }
    // A header of any section DOSBox 0.74-3 has ends [autoexec].
    const DosboxRules& rules = rules_of(Dosbox::k074);
    for (size_t i = 0; i < rules.section_count; ++i) {
        const std::string name = rules.sections[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(mounted_by("[autoexec]\n[" + name + "]\nmount c " + home_ + "/A\n", Dosbox::k074,
                             warnings_),
                  name == "autoexec" ? "C=A" : "");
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
         "[autoexec]\nimgmount a " + dos +
             "/floppy.img -t floppy\nIMGMOUNT 2 hdd.img -size "
             "512,63,16,142\n",
         "A=image@2"},
        {"an image that is not there, and one relative to wherever DOSBox starts",
         "[autoexec]\nimgmount a " + dos + "/none.img\nimgmount b floppy.img\n",
         "B=unusable:floppy.img@3"},
        {"a relative folder, which DOSBox keeps", "[autoexec]\nmount c dos\nmount c " + dos + "\n",
         "C=unusable:dos@2"},
        {"a folder that is not there", "[autoexec]\nmount c " + dos + "/NONE\n",
         "C=unusable:" + dos + "/NONE@2"},
        {"$HOME", "[autoexec]\nmount e $HOME/dos\n", "E=unusable:$HOME/dos@2"},
        {"Z:", "[autoexec]\nmount z " + dos + "\n", "Z=unusable:" + dos + "@2"},
        {"an overlay", "[autoexec]\nmount c " + dos + " -t overlay\n", "C=unusable:" + dos + "@2"},
        {"lines that only ask", "[autoexec]\nmount\nmount c\nmount -cd\nmount 1 " + dos + "\n", ""},
        {"lines after an exit, which ends the run of the lines",
         "[autoexec]\nmount c " + dos + "\n@EXIT\nmount d " + dos + "\n", "C=" + dos + "@2"},
        {"a goto, the lines it skips, and a MOUNT under an if",
         "[autoexec]\nGOTO :Go\nmount c " + dos + "\n: go now\nif exist X mount d " + dos +
             "\nmount e " + dos + "\n",
         "C=unusable:@3 D=unusable:@5 E=" + dos + "@6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DosboxDrives drives;
        Text problem;
        EXPECT_TRUE(apply_dosbox_config(c.text, "dosbox.conf", drives, problem, warnings_))
            << problem.text();
        EXPECT_EQ(described(drives), c.expected);
        EXPECT_EQ(drives.empty(), c.expected.empty());
    }
    // DOSBox Staging shows an overlay's copies over the folder's files; an
    // overlay folder that is not there, or a second overlay, is not
    // followed.
    const std::string overlay =
        "[autoexec]\nmount c " + dos + "\nmount c " + dos_ + "/../CD -t overlay\n";
    DosboxDrives drives;
    Text problem;
    EXPECT_TRUE(
        apply_dosbox_config(overlay, "staging.conf", drives, problem, warnings_, Dosbox::kStaging));
    EXPECT_EQ(described(drives), "C=" + dos + "@2+" + home_ + "/CD@3");
    const std::pair<std::string, std::string> not_followed[] = {
        {"[autoexec]\nmount c " + dos + "\nmount c " + home_ + "/NONE -t overlay\n",
         "C=unusable:" + dos + "@3"},
        {overlay + "mount c " + home_ + "/A -t overlay\n", "C=unusable:" + dos + "@4"},
    };
    for (const auto& [text, expected] : not_followed) {
        SCOPED_TRACE(text);
        DosboxDrives kept;
        EXPECT_TRUE(
            apply_dosbox_config(text, "staging.conf", kept, problem, warnings_, Dosbox::kStaging));
        EXPECT_EQ(described(kept), expected);
        EXPECT_NE(std::string(kept.drive('C')->reason).find("overlay"), std::string::npos);
    }
}

// A comment line is skipped whole, however long: a word of it that no
// host path could hold refuses nothing.
TEST_F(DosboxConfig, SkipsCommentLinesWhole) {
    for (const char* mark : {"#", "%"}) {
        SCOPED_TRACE(mark);
        DosboxDrives drives;
        Text problem;
        EXPECT_TRUE(apply_dosbox_config("[autoexec]\n" + std::string(mark) +
                                            std::string(9000, 'x') + "\nmount c " + dos_ + "\n",
                                        "dosbox.conf", drives, problem, warnings_))
            << problem.text();
        EXPECT_EQ(described(drives), "C=" + dos_ + "@3");
    }
}

// DOSBox Staging takes -label and its value out of the line wherever they
// stand, so that a label before the folder is not taken for it.
TEST_F(DosboxConfig, TakesAStagingLabelWithItsValue) {
    DosboxDrives drives;
    Text problem;
    EXPECT_TRUE(apply_dosbox_config("[autoexec]\nmount c -label ART " + dos_ + "\n",
                                    "dosbox-staging.conf", drives, problem, warnings_,
                                    Dosbox::kStaging))
        << problem.text();
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");
}

// A line a build mounts nothing for, or reads otherwise than a shell
// would, is named with that build's rule and what to write instead.
TEST_F(DosboxConfig, SaysWhyABuildMountsNothingForALine) {
    const std::string a = home_ + "/A";
    struct Case {
        const char* what;
        std::string line;
        Dosbox dosbox;
        std::string warning;  // after "warning: my.conf:2: "
    };
    const Case cases[] = {
        {"an option of another build", "mount -label ART c " + a, Dosbox::k074,
         "DOSBox 0.74-3 mounts nothing for this line: its MOUNT has no option '-label', and "
         "takes that word for the drive; leave it out"},
        {"the same option where the build has it", "mount -label ART c " + a, Dosbox::kStaging, ""},
        {"a -t value in upper case", "mount d " + a + " -t CDROM", Dosbox::kStaging,
         "drive D: DOSBox Staging mounts nothing for this line: it takes -t's value in lower "
         "case only; write -t cdrom"},
        {"the same where any case is taken", "mount d " + a + " -t CDROM", Dosbox::kX, ""},
        {"a -t value no build has", "mount d " + a + " -t net", Dosbox::kX,
         "drive D: DOSBox-X mounts nothing for this line: its MOUNT has no drive type 'net'; "
         "leave -t out for a folder"},
        {"a quote that closes inside a word", "mount c \"" + home_ + "/S S\"/x", Dosbox::k074,
         "drive C: DOSBox 0.74-3 takes the folder to be '" + home_ +
             "/S S': a quote opens a word only at the word's start, and ends the word where it "
             "closes; put the whole folder in quotes"},
        {"a quote that opens inside a word", "mount c " + home_ + "/\"S S\"", Dosbox::kX,
         "drive C: DOSBox-X takes the folder to be '" + home_ +
             "/\"S': a quote opens a word only at the word's start, and ends the word where it "
             "closes; put the whole folder in quotes"},
        {"the same quotes where they toggle", "mount c " + home_ + "/\"S S\"", Dosbox::kStaging,
         ""},
        {"a CD-ROM apart from the others", "mount d " + a + " -t cdrom\nmount f " + a + " -t cdrom",
         Dosbox::k074,
         "drive F: DOSBox 0.74-3 mounts nothing for this line: the letters of its CD-ROM drives "
         "follow each other, and this one is not next to theirs; give it a letter next to them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        warned_.clear();
        DosboxDrives drives;
        Text problem;
        EXPECT_TRUE(apply_dosbox_config("[autoexec]\n" + c.line + "\n", "my.conf", drives, problem,
                                        warnings_, c.dosbox));
        const size_t line = c.line.find('\n') == std::string::npos ? 2 : 3;
        EXPECT_EQ(warned_, c.warning.empty() ? ""
                                             : "warning: my.conf:" + std::to_string(line) + ": " +
                                                   c.warning + "\n");
    }
}

// A second MOUNT of a drive, which DOSBox ignores, is said, naming the
// drive and both lines; so is a byte order mark that hides [autoexec].
TEST_F(DosboxConfig, WarnsOfWhatDosboxIgnores) {
    DosboxDrives drives;
    Text problem;
    EXPECT_TRUE(apply_dosbox_config("[autoexec]\nmount c " + dos_ + "\nmount c " + dos_ +
                                        "\n\xEF\xBB\xBF[autoexec]\nmount d " + dos_ + "\n",
                                    "my.conf", drives, problem, warnings_));
    EXPECT_EQ(warned_,
              "warning: my.conf:3: drive C: is already mounted (from my.conf:2), "
              "which DOSBox keeps\n"
              "warning: my.conf:4: a byte order mark (BOM) before [autoexec] hides "
              "the section from DOSBox, which mounts none of its drives; save the file without "
              "one\n");
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");
}

TEST_F(DosboxConfig, ReadsAFileAndSaysWhyItCannot) {
    const std::string file = home_ + "/dosbox.conf";
    memory_host::add_file(file, "[autoexec]\nmount c ~/dos\n");
    DosboxDrives drives;
    Text problem;
    ASSERT_EQ(read_dosbox_config(file.c_str(), drives, problem, warnings_), ConfigRead::kApplied)
        << problem.text();
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");

    const std::string missing = home_ + "/none.conf";
    EXPECT_EQ(read_dosbox_config(missing.c_str(), drives, problem, warnings_),
              ConfigRead::kMissing);
    EXPECT_EQ(std::string(problem.text()), "cannot read " + missing + ": no such file or folder");
    // A file that may well not be there leaves the problem as it was; one
    // that is there reads as it does otherwise.
    problem.clear().add("as it was");
    EXPECT_EQ(
        read_dosbox_config_if_there(missing.c_str(), drives, problem, warnings_, Dosbox::k074),
        ConfigRead::kMissing);
    EXPECT_EQ(std::string(problem.text()), "as it was");
    drives.clear();
    ASSERT_EQ(read_dosbox_config_if_there(file.c_str(), drives, problem, warnings_, Dosbox::k074),
              ConfigRead::kApplied);
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");
    // A line the reader cannot take refuses the file; it is there.
    memory_host::add_file(file, "[autoexec]\nmount c " + std::string(9000, 'x') + "\n");
    EXPECT_EQ(read_dosbox_config(file.c_str(), drives, problem, warnings_), ConfigRead::kRefused);

    // A relative name is found from the working folder as the shell's cd
    // left it, not as the system resolved it.
    memory_host::add_file(file, "[autoexec]\nmount d ~/dos\n");
    memory_host::add_folder("/elsewhere");
    memory_host::set_working_folder(home_, "/elsewhere");
    ASSERT_EQ(read_dosbox_config("dosbox.conf", drives, problem, warnings_), ConfigRead::kApplied)
        << problem.text();
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2 D=" + dos_ + "@2");

    // A name longer than a host path can be, as typed or made absolute.
    for (const std::string& name : {home_ + "/" + std::string(kHostPathMax, 'x'),
                                    std::string(kHostPathMax - home_.size() - 1, 'x')}) {
        EXPECT_EQ(read_dosbox_config(name.c_str(), drives, problem, warnings_),
                  ConfigRead::kRefused);
        EXPECT_EQ(std::string(problem.text()), "cannot read " + name + ": name too long");
    }
}

// A folder word longer than a message holds would be cut into another
// folder (".../REAL" and thousands of slashes, then "/SUB", cut in the
// slashes, is .../REAL): the line is refused whole, naming it.
TEST_F(DosboxConfig, RefusesAFolderTooLongToHoldWhole) {
    memory_host::add_folder(dos_ + "/REAL/SUB");
    const std::string folder = dos_ + "/REAL" + std::string(9000, '/') + "SUB";
    DosboxDrives drives;
    Text problem;
    EXPECT_FALSE(apply_dosbox_config("[sdl]\n[autoexec]\nmount c " + folder + "\n", "my.conf",
                                     drives, problem, warnings_));
    EXPECT_EQ(std::string(problem.text()),
              "my.conf:3: a word of this mount line is longer than a host path can be");
    EXPECT_TRUE(drives.empty());
}

// Only a regular file is read, and nothing else is opened; a
// configuration of exactly the size limit is read whole.
TEST_F(DosboxConfig, ReadsOnlyFiles) {
    const struct {
        FileKind kind;
        const char* name;
    } kinds[] = {{FileKind::kFifo, "a FIFO"},
                 {FileKind::kFolder, "a folder"},
                 {FileKind::kDevice, "a character device"},
                 {FileKind::kSocket, "a socket"}};
    for (const auto& each : kinds) {
        SCOPED_TRACE(each.name);
        const std::string path = home_ + "/other.conf";
        memory_host::add_node(path, each.kind);
        DosboxDrives drives;
        Text problem;
        EXPECT_EQ(read_dosbox_config(path.c_str(), drives, problem, warnings_),
                  ConfigRead::kRefused);
        EXPECT_EQ(std::string(problem.text()),
                  "cannot read " + path + ": " + each.name + ", not a DOSBox configuration file");
    }

    const std::string line = "[autoexec]\nmount c " + dos_ + "\n";
    const std::string file = home_ + "/big.conf";
    memory_host::add_file(file, line + std::string(kConfigSizeLimit - line.size(), '#'));
    DosboxDrives drives;
    Text problem;
    ASSERT_EQ(read_dosbox_config(file.c_str(), drives, problem, warnings_), ConfigRead::kApplied)
        << problem.text();
    EXPECT_EQ(described(drives), "C=" + dos_ + "@2");
    memory_host::add_file(file, line + std::string(kConfigSizeLimit - line.size() + 1, '#'));
    EXPECT_EQ(read_dosbox_config(file.c_str(), drives, problem, warnings_), ConfigRead::kRefused);
    EXPECT_EQ(std::string(problem.text()),
              "cannot read " + file + ": larger than a DOSBox configuration");
}

}  // namespace
}  // namespace mklaunch

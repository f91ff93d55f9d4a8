// DOSBox 0.74-3 itself reading the MOUNT lines that the program reads
// (tests/support/mount_rows.h, and the sections of the program's rules for
// it): DOSBox starts on each row's configuration and a batch file lists
// which marked folder each drive shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "dosbox/dosbox_rules.h"
#include "tests/support/dosbox.h"
#include "tests/support/mount_rows.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"

namespace mklaunch::testing {
namespace {

// A batch file that writes "C=A" and so on to Y:\OUT.TXT, one line for each
// drive that shows the file of folder A, B or S, in letter order.
std::string listing_batch() {
    std::string batch = "@echo off\r\n";
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (letter == 'Y') continue;  // the results' own drive
        for (const char* marker : {"A", "B", "S"}) {
            batch += std::string("if exist ") + letter + ":\\" + marker + ".MRK echo " + letter +
                     "=" + marker + ">>Y:\\OUT.TXT\r\n";
        }
    }
    return batch;
}

// The drives DOSBox 0.74-3 mounts for a configuration, by the marked
// folder each shows: "C=A D=B".
std::string mounted_in_dosbox(const std::string& text) {
    const ScratchDir scratch;
    const std::string home = scratch.path() + "/home";
    for (const char* folder : {"A", "B", "S S"}) {
        const std::string name = std::string(folder) == "S S" ? "S" : folder;
        std::string marker = home;
        marker.append("/").append(folder).append("/").append(name).append(".MRK");
        write_file(marker, "marked\r\n");
    }
    const std::string results = scratch.path() + "/R";
    write_file(results + "/LIST.BAT", listing_batch());
    const std::string config = scratch.path() + "/row.conf";
    write_file(config, filled_in(text, home));
    const ProgramResult booted = run_dosbox(
        {scratch.path(), home, {"mount y " + results, "call Y:\\LIST.BAT"}, {}, {config}});
    EXPECT_EQ(booted.status, 0) << booted.out << booted.err;
    std::string mounted;
    const std::string listed = read_file(results + "/OUT.TXT");
    for (size_t start = 0; start < listed.size();) {
        const size_t end = listed.find("\r\n", start);
        if (!mounted.empty()) mounted += ' ';
        mounted += listed.substr(start, end - start);
        start = end == std::string::npos ? listed.size() : end + 2;
    }
    return mounted;
}

TEST(DosboxReading, MountsWhatTheProgramReads) {
    MKLAUNCH_NEEDS("dosbox");
    for (const MountRow& row : mount_rows()) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(mounted_in_dosbox(row.text), row.drives);
    }
}

// Each section the program takes for one of DOSBox 0.74-3's ends
// [autoexec] there; a header of another name does not.
TEST(DosboxReading, EndsAutoexecAtTheSectionsTheProgramKnows) {
    MKLAUNCH_NEEDS("dosbox");
    const DosboxRules& rules = rules_of(Dosbox::k074);
    for (size_t i = 0; i < rules.section_count; ++i) {
        const std::string name = rules.sections[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(mounted_in_dosbox("[autoexec]\n[" + name + "]\nmount c {A}\n"),
                  name == "autoexec" ? "C=A" : "");
    }
}

// Every name that DOSBox opens as a device, with an extension, in a folder
// that holds no file: the program refuses each as a target, since a viewer
// would read the device (NUL for ever, CON from the keyboard).
TEST(DosboxDevices, AreRefusedByTheProgram) {
    MKLAUNCH_NEEDS("dosbox");
    const char* candidates[] = {"NUL",  "CON",  "AUX",  "PRN",  "CLOCK$", "COM1",    "COM2",
                                "COM3", "COM4", "LPT1", "LPT2", "LPT3",   "EMMXXXX0"};
    const ScratchDir scratch;
    const std::string c = scratch.path() + "/DOS";
    make_dirs(c + "/EMPTY");
    make_dirs(c + "/WORK");
    std::string batch = "@echo off\r\ncd \\EMPTY\r\n";
    for (const char* name : candidates) {
        batch += std::string("if exist ") + name + ".ANS echo " + name + ">>C:\\DEVICES.TXT\r\n";
    }
    write_file(c + "/LIST.BAT", batch);
    const ProgramResult booted =
        run_dosbox({scratch.path(), {}, {"mount c " + c, "c:", "call LIST.BAT"}, {}, {}});
    ASSERT_EQ(booted.status, 0) << booted.out << booted.err;
    const std::string devices = read_file(c + "/DEVICES.TXT");
    EXPECT_NE(devices.find("NUL\r\n"), std::string::npos) << devices;
    for (const char* name : candidates) {
        SCOPED_TRACE(name);
        const bool device = devices.find(std::string(name) + "\r\n") != std::string::npos;
        const ProgramResult result = run_program(
            {MKLAUNCH_BINARY, "-m", "C:" + c, "-f", std::string("../EMPTY/") + name + ".ANS"},
            c + "/WORK", {"HOME=" + scratch.path()});
        if (device) {
            EXPECT_EQ(result.status, 1) << "DOSBox opens it as a device";
        }
        if (result.status == 1) {
            EXPECT_EQ(result.err, std::string("mklaunch: '") + name + ".ANS' is the DOS device " +
                                      name +
                                      ": with any extension, DOS opens the device, not a "
                                      "file; rename it\n");
        }
    }
}

// DOSBox runs a script from a working directory as deep as the program
// takes, 64 characters after C:\, and comes back there.
TEST(DosboxDepth, RunsAScriptFromTheDeepestWorkingDirectory) {
    MKLAUNCH_NEEDS("dosbox");
    const ScratchDir scratch;
    const std::string c = scratch.path() + "/DOS";
    // Seven names of eight and one of one: 64 characters.
    std::string dos_dir;
    for (int i = 0; i < 7; ++i) dos_dir += std::string(dos_dir.empty() ? "" : "\\") + "DEEPNAME";
    dos_dir += "\\A";
    ASSERT_EQ(dos_dir.size(), 64U);
    std::string host_dir = c + "/" + dos_dir;
    std::replace(host_dir.begin(), host_dir.end(), '\\', '/');
    make_dirs(host_dir);
    make_dirs(c + "/ART");
    write_file(c + "/BIN/KORVID.COM", read_file(KORVID_COM));
    const ProgramResult written = run_program({MKLAUNCH_BINARY, "-m", "C:" + c, "C:\\ART\\X.ANS"},
                                              host_dir, {"HOME=" + scratch.path()});
    ASSERT_EQ(written.status, 0) << written.err;
    const ProgramResult booted = run_dosbox({scratch.path(),
                                             {},
                                             {"mount c " + c, "c:", "set PATH=C:\\BIN;Z:\\",
                                              "cd \\" + dos_dir, "call PROCESS.BAT", "KORVID back"},
                                             {},
                                             {}});
    ASSERT_EQ(booted.status, 0) << booted.out << booted.err;
    EXPECT_EQ(read_file(c + "/KORVID.LOG"), " X.ANS|C:\\ART\r\n back|C:\\" + dos_dir + "\r\n");
}

}  // namespace
}  // namespace mklaunch::testing

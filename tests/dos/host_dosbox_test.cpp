// The host program's scripts in DOSBox: the host program writes each script
// for folders that DOSBox then mounts the same way; DOSBox changes to the
// working directory and calls the script, the viewer stand-in logs where it
// ran and what it got, and then where the caller is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/dosbox.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"

namespace mklaunch::testing {
namespace {

// A scratch folder with DOS/ mounted as C: and DATA/ as D:, and the viewer
// stand-in in C:\BIN.
class HostScripts : public ::testing::Test {
protected:
    HostScripts() {
        write_file(c_ + "/BIN/KORVID.COM", read_file(KORVID_COM));
        for (const char* dir : {"/ART", "/GAMES/ART"}) make_dirs(c_ + dir);
        make_dirs(d_ + "/PICS");
    }

    // Where a DOS folder ("C:\R1") lies on the host.
    [[nodiscard]] std::string host_dir(const std::string& dos_dir) const {
        std::string path = dos_dir[0] == 'C' ? c_ : d_;
        for (char c : dos_dir.substr(2)) path += c == '\\' ? '/' : c;
        return path;
    }

    ScratchDir scratch_;
    const std::string c_ = scratch_.path() + "/DOS";
    const std::string d_ = scratch_.path() + "/DATA";
};

TEST_F(HostScripts, RunTheViewerThereAndComeBack) {
    MKLAUNCH_NEEDS("dosbox");
    struct Case {
        const char* what;
        std::string dir;  // the working directory, as DOSBox shows it
        std::vector<std::string> args;
        std::string script;   // the file written there
        std::string viewed;   // what the viewer logs: its command tail, and where it ran
        std::string old_bat;  // a stale script's name there beforehand
    };
    const std::string c_mount = "C:" + c_;
    const std::string d_mount = "D:" + d_;
    const Case cases[] = {
        {"a DOS path",
         "C:\\R1",
         {"-m", c_mount, "C:\\GAMES\\ART\\LOGO.ANS"},
         "PROCESS.BAT",
         " LOGO.ANS|C:\\GAMES\\ART",
         ""},
        {"a host path",
         "C:\\R2",
         {"-m", c_mount, "-f", "../ART/logo.ans"},
         "PROCESS.BAT",
         " logo.ans|C:\\ART",
         ""},
        {"a working directory on D:",
         "D:\\MENU",
         {"-m", c_mount, "-m", d_mount, "-f", c_ + "/GAMES/ART/X.TXT"},
         "PROCESS.BAT",
         " X.TXT|C:\\GAMES\\ART",
         ""},
        {"a target on D:",
         "C:\\R3",
         {"-m", c_mount, "-m", d_mount, "-f", d_ + "/PICS/SUN.ANS"},
         "PROCESS.BAT",
         " SUN.ANS|D:\\PICS",
         ""},
        {"a relative mount",
         "C:\\R4\\SUB",
         {"-m", "C:../..", "C:\\ART\\LOGO.ANS"},
         "PROCESS.BAT",
         " LOGO.ANS|C:\\ART",
         ""},
        {"a script of another name",
         "C:\\R5",
         {"-m", c_mount, "-o", "GO.BAT", "C:\\ART\\X.ANS"},
         "GO.BAT",
         " X.ANS|C:\\ART",
         ""},
        // DOSBox follows a link inside a mounted folder as a folder.
        {"through a linked folder",
         "C:\\R7",
         {"-m", c_mount, "-f", "../LINKED/PICS/X.ANS"},
         "PROCESS.BAT",
         " X.ANS|C:\\LINKED\\PICS",
         ""},
        {"a stale script in lower case",
         "C:\\R6",
         {"-m", c_mount, "C:\\ART\\LOGO.ANS"},
         "process.bat",
         " LOGO.ANS|C:\\ART",
         "process.bat"},
    };
    make_dirs(scratch_.path() + "/FAR/PICS");
    ASSERT_EQ(std::filesystem::exists(c_ + "/LINKED"), false);
    std::filesystem::create_directory_symlink(scratch_.path() + "/FAR", c_ + "/LINKED");
    std::string batch = "@echo off\r\nset PATH=C:\\BIN;Z:\\\r\n";
    std::string expected_log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = host_dir(c.dir);
        make_dirs(dir);
        if (!c.old_bat.empty()) write_file(dir + "/" + c.old_bat, "@echo off\r\nKORVID stale\r\n");
        std::vector<std::string> command{MKLAUNCH_BINARY};
        command.insert(command.end(), c.args.begin(), c.args.end());
        const ProgramResult written = run_program(command, dir);
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_EQ(names_in(dir), std::vector<std::string>{c.script});
        batch += c.dir.substr(0, 2) + "\r\ncd " + c.dir.substr(2) + "\r\ncall " + c.script +
                 "\r\nKORVID back\r\n";
        expected_log += c.viewed + "\r\n back|" + c.dir + "\r\n";
    }
    write_file(c_ + "/RUN.BAT", batch);
    const ProgramResult booted = run_dosbox(
        {scratch_.path(), {}, {"mount c " + c_, "mount d " + d_, "c:", "call RUN.BAT"}, {}, {}});
    ASSERT_EQ(booted.status, 0) << booted.out << booted.err;
    EXPECT_EQ(read_file(c_ + "/KORVID.LOG"), expected_log);
}

// The steps the README and the manual page give a DOSBox user, as they
// stand there: the drive and the viewer's PATH in the user's DOSBox
// configuration, which both the host program and DOSBox read.
TEST(HostExample, RunsAsTheDocumentationSaysIt) {
    MKLAUNCH_NEEDS("dosbox");
    const std::string autoexec = "[autoexec]\nmount c ~/dos\nset PATH=Z:\\;C:\\BIN\n";
    const std::string write_step = "mklaunch -f ../ART/LOGO.ANS";
    const std::string dosbox_step = "dosbox -c 'c:' -c 'cd \\MENU' -c 'call PROCESS.BAT'";
    const std::string steps = "cd ~/dos/MENU\n" + write_step + "\n" + dosbox_step + "\n";
    const std::string readme = read_file(README_FILE);
    EXPECT_NE(readme.find(autoexec), std::string::npos);
    EXPECT_NE(readme.find(steps), std::string::npos);
    // The manual page writes each backslash as \e and each quote as \(aq.
    std::string page_text = read_file(MANUAL_PAGE);
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"\\e", "\\"}, {"\\(aq", "'"}, {"\\-", "-"}}) {
        for (size_t at = 0; (at = page_text.find(from, at)) != std::string::npos; at += to.size()) {
            page_text.replace(at, from.size(), to);
        }
    }
    EXPECT_NE(page_text.find(steps), std::string::npos);
    EXPECT_NE(page_text.find("mount c ~/dos"), std::string::npos);
    EXPECT_NE(page_text.find("set PATH=Z:\\;C:\\BIN"), std::string::npos);

    const ScratchDir home;
    const std::string menu = home.path() + "/dos/MENU";
    const std::string config = home.path() + "/.dosbox/dosbox-0.74-3.conf";
    make_dirs(menu);
    make_dirs(home.path() + "/dos/ART");
    write_file(home.path() + "/dos/BIN/KORVID.COM", read_file(KORVID_COM));
    write_file(config, "[sdl]\nfullscreen=false\n" + autoexec);
    const std::string program_dir = std::filesystem::path(MKLAUNCH_BINARY).parent_path();
    const ProgramResult written =
        run_program({"sh", "-c", write_step}, menu,
                    {"HOME=" + home.path(), "PATH=" + program_dir + ":/usr/bin:/bin"});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    const ProgramResult booted = run_dosbox({home.path(),
                                             home.path(),
                                             {"c:", "cd \\MENU", "call PROCESS.BAT", "KORVID back"},
                                             {},
                                             {config}});
    ASSERT_EQ(booted.status, 0) << booted.out << booted.err;
    EXPECT_EQ(read_file(home.path() + "/dos/KORVID.LOG"),
              " LOGO.ANS|C:\\ART\r\n back|C:\\MENU\r\n");
}

}  // namespace
}  // namespace mklaunch::testing

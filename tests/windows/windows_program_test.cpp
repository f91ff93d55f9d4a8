// mklaunch.exe under Wine, with Windows paths: the prefix's drive_c is the
// user's C:, DOSBox's own configuration lies under its LOCALAPPDATA, and a
// further drive letter is a link in its dosdevices. One suite, run as one
// test: its cases share the prefix's configuration and drive letters.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/dosbox.h"
#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"

namespace mklaunch::testing {
namespace {

namespace fs = std::filesystem;

// A folder of its own on the prefix's C:, with DOS\MENU and DOS\ART\LOGO.ANS
// in it; name_ is its name there ("mkl-...").
class WindowsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        MKLAUNCH_NEEDS("wine");
        std::string pattern = std::string(MKLAUNCH_WINE_PREFIX) + "/drive_c/mkl-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        name_ = fs::path(root_).filename().string();
        c_dos_ = "C:\\" + name_ + "\\DOS";
        make_dirs(root_ + "/DOS/MENU");
        write_file(root_ + "/DOS/ART/LOGO.ANS", "art");
    }
    void TearDown() override {
        if (!root_.empty()) fs::remove_all(root_);
    }

    // Runs mklaunch.exe in the host folder dir. Wine now and then ends a
    // program before its first line runs, with status 1 and no word, most
    // often in the first seconds of a new prefix (a program that logged its
    // start showed no start in such runs); mklaunch.exe never ends with 1
    // without saying why. Such a run is made once more, and a second one
    // fails the test.
    static ProgramResult run(const std::vector<std::string>& args, const std::string& dir) {
        std::vector<std::string> command{WINE_SH, "run", MKLAUNCH_EXE};
        command.insert(command.end(), args.begin(), args.end());
        const std::vector<std::string> environment{std::string("MKLAUNCH_WINE_PREFIX=") +
                                                   MKLAUNCH_WINE_PREFIX};
        ProgramResult result = run_program(command, dir, environment);
        if (result.status == 1 && result.out.empty() && result.err.empty()) {
            result = run_program(command, dir, environment);
        }
        return result;
    }

    [[nodiscard]] std::string menu() const { return root_ + "/DOS/MENU"; }

    std::string root_;
    std::string name_;
    std::string c_dos_;  // the DOS folder as Windows names it
};

// The LOGO.ANS script, run from C:\MENU.
const std::string kLogoScript =
    launcher_script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\MENU"});

TEST_F(WindowsProgram, WritesTheScriptForWindowsPaths) {
    const std::string mount = "C:" + c_dos_;
    std::string lower = c_dos_;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string slashes = mount;
    std::replace(slashes.begin(), slashes.end(), '\\', '/');
    make_dirs(root_ + "/My DOS/ART");
    const std::string blank = "D:C:\\" + name_ + "\\My DOS";
    const std::string on_d = launcher_script({"D:", "cd \\ART", "korvid X.ANS", "C:", "cd \\MENU"});
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string script = kLogoScript;
    };
    const Case cases[] = {
        {"a relative host file", {"-m", mount, "-f", "..\\ART\\LOGO.ANS"}},
        {"any case, names given as on disk", {"-m", "C:" + lower, "-f", lower + "\\art\\logo.ans"}},
        {"forward slashes", {"-m", slashes, "-f", "../ART/LOGO.ANS"}},
        {"a \\\\?\\ folder", {"-m", "C:\\\\?\\" + c_dos_, "-f", "..\\ART\\LOGO.ANS"}},
        {"a DOS path", {"-m", mount, "C:\\ART\\LOGO.ANS"}},
        {"a folder with a blank", {"-m", mount, "-m", blank, "D:\\ART\\X.ANS"}, on_d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult result = run(c.args, menu());
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(menu() + "/PROCESS.BAT"), c.script);
        EXPECT_EQ(names_in(menu()), std::vector<std::string>{"PROCESS.BAT"});
    }
}

// DOSBox for Windows keeps its own configuration under LOCALAPPDATA; a
// second drive letter is a folder anywhere.
TEST_F(WindowsProgram, TakesTheDrivesOfDosboxForWindows) {
    std::string users = std::string(MKLAUNCH_WINE_PREFIX) + "/drive_c/users";
    std::string local;
    for (const auto& entry : fs::directory_iterator(users)) {
        if (entry.path().filename() != "Public") local = entry.path().string() + "/AppData/Local";
    }
    ASSERT_FALSE(local.empty());
    const std::string config = local + "/DOSBox/dosbox-0.74-3.conf";
    write_file(config, "[autoexec]\r\nmount c " + c_dos_ + "\r\nmount e X:\\GAMES\r\n");
    make_dirs(root_ + "/DATA/GAMES");
    write_file(root_ + "/DATA/GAMES/DOOM.EXE", "");
    const std::string letter = std::string(MKLAUNCH_WINE_PREFIX) + "/dosdevices/x:";
    fs::remove(letter);
    fs::create_directory_symlink(root_ + "/DATA", letter);

    ProgramResult result = run({"-f", "X:\\GAMES\\DOOM.EXE"}, menu());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(menu() + "/PROCESS.BAT"),
              launcher_script({"E:", "cd \\", "korvid DOOM.EXE", "C:", "cd \\MENU"}));
    result = run({"--mounts"}, menu());
    // Paths are shown as Windows writes them.
    const std::string user = fs::path(local).parent_path().parent_path().filename().string();
    EXPECT_EQ(result.out,
              "C: C:\\" + name_ + "\\DOS  from C:\\users\\" + user +
                  "\\AppData\\Local\\DOSBox\\dosbox-0.74-3.conf:2\nE: X:\\GAMES  from " +
                  "C:\\users\\" + user + "\\AppData\\Local\\DOSBox\\dosbox-0.74-3.conf:3\n");
    // LOCALAPPDATA counts where it is an absolute path; else the shell's
    // own folder does, as without it.
    std::string exe = std::string("Z:") + MKLAUNCH_EXE;
    std::replace(exe.begin(), exe.end(), '/', '\\');
    const auto mounts_with = [&](const std::string& local_app_data) {
        return run_program({WINE_SH, "run", "cmd", "/c",
                            "set LOCALAPPDATA=" + local_app_data + "&& " + exe + " --mounts"},
                           menu(), {std::string("MKLAUNCH_WINE_PREFIX=") + MKLAUNCH_WINE_PREFIX});
    };
    EXPECT_EQ(mounts_with("relative").out, result.out);
    write_file(root_ + "/LOCAL/DOSBox/dosbox-0.74-3.conf",
               "[autoexec]\r\nmount d " + c_dos_ + "\r\n");
    EXPECT_EQ(
        mounts_with("C:\\" + name_ + "\\LOCAL").out,
        "D: C:\\" + name_ + "\\DOS  from C:\\" + name_ + "\\LOCAL\\DOSBox\\dosbox-0.74-3.conf:2\n");
    // Where no file mounts a drive, each place is named as Windows writes
    // it, and nothing is said of a home folder, which none of them needs.
    const std::string empty = "C:\\" + name_ + "\\EMPTY";
    const ProgramResult none = mounts_with(empty);
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("looked for DOSBox's own configuration at " + empty +
                            "\\DOSBox\\dosbox-0.74-3.conf, not there; "),
              std::string::npos)
        << none.err;
    EXPECT_EQ(none.err.find("home"), std::string::npos) << none.err;
    fs::remove(letter);
    fs::remove(config);
}

// What Windows gives the program differently, and what it refuses.
TEST_F(WindowsProgram, KeepsWindowsWaysAndRefusesWithTheReason) {
    const std::string mount = "C:" + c_dos_;
    // Standard output in binary: each CR LF once.
    ProgramResult result = run({"-m", mount, "-o", "-", "C:\\ART\\LOGO.ANS"}, menu());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, kLogoScript);
    // NUL is a device: written, and nothing is created.
    result = run({"-m", mount, "-o", "NUL", "C:\\ART\\LOGO.ANS"}, menu());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(names_in(menu()).empty());

    // A read-only script is kept as it is.
    write_file(menu() + "/PROCESS.BAT", "old\r\n");
    ASSERT_EQ(chmod((menu() + "/PROCESS.BAT").c_str(), 0444), 0);
    result = run({"-m", mount, "C:\\ART\\LOGO.ANS"}, menu());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("mklaunch: cannot create PROCESS.BAT: ", 0), 0U) << result.err;
    EXPECT_EQ(read_file(menu() + "/PROCESS.BAT"), "old\r\n");
    EXPECT_EQ(names_in(menu()), std::vector<std::string>{"PROCESS.BAT"});
    ASSERT_EQ(chmod((menu() + "/PROCESS.BAT").c_str(), 0644), 0);

    // The program's own file and the configuration the run reads are
    // never the script, each told by the file it is, whatever its name.
    std::string program = std::string("Z:") + MKLAUNCH_EXE;
    std::replace(program.begin(), program.end(), '/', '\\');
    write_file(menu() + "/DOSBOX.CONF", "[autoexec]\nmount c " + c_dos_ + "\n");
    const std::string config = "C:\\" + name_ + "\\DOS\\MENU\\dosbox.conf";
    const struct {
        std::vector<std::string> args;
        std::string why;
    } kNotScripts[] = {
        {{"-m", mount, "-o", program, "C:\\ART\\LOGO.ANS"},
         "it is the file this program runs from"},
        {{"--conf", config, "-o", config, "C:\\ART\\LOGO.ANS"},
         "it is a DOSBox configuration this run reads"},
    };
    const std::string program_before = read_file(MKLAUNCH_EXE);
    for (const auto& not_script : kNotScripts) {
        result = run(not_script.args, menu());
        EXPECT_EQ(result.status, 1) << not_script.why;
        EXPECT_NE(result.err.find(": " + not_script.why + "\n"), std::string::npos) << result.err;
    }
    EXPECT_EQ(read_file(MKLAUNCH_EXE), program_before);
    EXPECT_EQ(read_file(menu() + "/DOSBOX.CONF"), "[autoexec]\nmount c " + c_dos_ + "\n");
    EXPECT_EQ(names_in(menu()), (std::vector<std::string>{"DOSBOX.CONF", "PROCESS.BAT"}));
    fs::remove(menu() + "/DOSBOX.CONF");

    // A write that fails, here at a file-size limit (which Wine would meet
    // with a signal, here ignored, as on a full disk): the old script
    // stays as it was, and the new file is taken back.
    write_file(menu() + "/PROCESS.BAT", "old\r\n");
    // The prefix's server is to be running already, and kept: one the
    // limited run started itself would inherit the limit and crash
    // ("wineserver crashed", measured). A server that lingers only a few
    // seconds after its last program may be gone by then on a loaded
    // machine, so "start" makes one that stays where none is running,
    // and where the run met no server all the same, it is made again.
    const std::vector<std::string> prefix{std::string("MKLAUNCH_WINE_PREFIX=") +
                                          MKLAUNCH_WINE_PREFIX};
    for (int tries = 0; tries < 3; ++tries) {
        run_program({WINE_SH, "start"}, menu(), prefix);
        run_program({WINE_SH, "run", "cmd", "/c", "rem"}, menu(), prefix);
        result = run_program({"sh", "-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\" \"$@\"", WINE_SH,
                              "run", MKLAUNCH_EXE, "-m", mount, "C:\\ART\\LOGO.ANS"},
                             menu(), prefix);
        if (result.err.find("wine server failed to run") == std::string::npos &&
            result.err.find("wineserver crashed") == std::string::npos) {
            break;
        }
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("mklaunch: cannot write PROCESS.BAT: ", 0), 0U) << result.err;
    EXPECT_EQ(read_file(menu() + "/PROCESS.BAT"), "old\r\n");
    EXPECT_EQ(names_in(menu()), std::vector<std::string>{"PROCESS.BAT"});

    // An old script's system attribute stays with the new one. (Wine keeps
    // no hidden attribute here but a leading dot's, so that one is not
    // looked at.)
    const auto attributes = [this] {
        const ProgramResult shown =
            run_program({WINE_SH, "run", "cmd", "/c", "attrib PROCESS.BAT"}, menu(),
                        {std::string("MKLAUNCH_WINE_PREFIX=") + MKLAUNCH_WINE_PREFIX});
        return shown.out.substr(0, shown.out.find(':') - 1);
    };
    ASSERT_EQ(run_program({WINE_SH, "run", "cmd", "/c", "attrib +s PROCESS.BAT"}, menu(),
                          {std::string("MKLAUNCH_WINE_PREFIX=") + MKLAUNCH_WINE_PREFIX})
                  .status,
              0);
    ASSERT_NE(attributes().find('S'), std::string::npos) << attributes();
    result = run({"-m", mount, "C:\\ART\\LOGO.ANS"}, menu());
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(menu() + "/PROCESS.BAT"), kLogoScript);
    EXPECT_NE(attributes().find('S'), std::string::npos) << attributes();
    fs::remove(menu() + "/PROCESS.BAT");

    // A name that is not ASCII arrives whole, and is named in UTF-8.
    make_dirs(root_ + "/DOS/\xc3\x84RGER");
    result = run({"-m", mount, "-f", "..\\\xc3\x84RGER\\X.ANS"}, menu());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "mklaunch: '\xc3\x84RGER' holds a byte over 0x7F, and DOSBox cannot open a host "
              "name with one; rename it\n");
    // No home for '~'.
    result = run({"-m", "C:~/DOS", "X.ANS"}, menu());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("no home folder for '~'"), std::string::npos) << result.err;
    result = run({"--bogus"}, menu());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    // A control character reaches the console escaped, UTF-8 as it is.
    result = run({"--b\xc3\x84\x1b]0;x\x07"}, menu());
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err,
              "mklaunch: unknown option: '--b\xc3\x84'$'\\x1B'']0;x'$'\\x07'\n"
              "Try 'mklaunch --help' for more information.\n");
    result = run({"--help"}, menu());
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("Example, in C:\\DOS\\MENU:  mklaunch -f ..\\ART\\LOGO.ANS\n"),
              std::string::npos);
}

// Twelve runs at once into one folder, over and over: each ends in the
// script, and the folder holds the script alone, whole. (Wine's
// ReplaceFileW left empty rf*.tmp files behind and failed some runs.)
TEST_F(WindowsProgram, LeavesTheScriptAloneWhenRunsMeet) {
    write_file(menu() + "/PROCESS.BAT", "old\r\n");
    // Each run's standard error goes to a file of its own beside DOS; a run
    // that Wine ended with 1 before it started, saying nothing (see run()),
    // is made once more, as run() makes one.
    const ProgramResult result =
        run_program({"sh", "-c",
                     "one() {\n"
                     "  \"$0\" run \"$1\" -m \"$2\" 'C:\\ART\\LOGO.ANS' 2> \"$3\"; ended=$?\n"
                     "  if [ $ended -eq 1 ] && [ ! -s \"$3\" ]; then\n"
                     "    \"$0\" run \"$1\" -m \"$2\" 'C:\\ART\\LOGO.ANS' 2> \"$3\"; ended=$?\n"
                     "  fi\n"
                     "  cat \"$3\" >&2; return $ended\n"
                     "}\n"
                     "status=0; for round in 1 2 3; do pids=\n"
                     "  for run in 1 2 3 4 5 6 7 8 9 10 11 12; do\n"
                     "    one \"$1\" \"$2\" \"$3/err-$round-$run\" & pids=\"$pids $!\"\n"
                     "  done\n"
                     "  for pid in $pids; do\n"
                     "    wait $pid; ended=$?\n"
                     "    [ $ended -eq 0 ] || { status=1; echo \"a run ended with $ended\" >&2; }\n"
                     "  done\n"
                     "done; exit $status",
                     WINE_SH, MKLAUNCH_EXE, "C:" + c_dos_, root_},
                    menu(), {std::string("MKLAUNCH_WINE_PREFIX=") + MKLAUNCH_WINE_PREFIX});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(names_in(menu()), std::vector<std::string>{"PROCESS.BAT"});
    EXPECT_EQ(read_file(menu() + "/PROCESS.BAT"), kLogoScript);
}

// An old script's access stays the new one's: where the new file has it
// already, the script is replaced; where the system would not give it the
// old one's access list as it is (Wine maps a list to POSIX permissions,
// and makes one of 0600 0775), the old script is kept and the run fails.
TEST_F(WindowsProgram, KeepsTheScriptsAccessOrTheScript) {
    const std::string script = menu() + "/PROCESS.BAT";
    for (const mode_t mode : {0644U, 0600U, 0640U}) {
        SCOPED_TRACE(mode);
        write_file(script, "old\r\n");
        ASSERT_EQ(chmod(script.c_str(), mode), 0);
        const ProgramResult result = run({"-m", "C:" + c_dos_, "C:\\ART\\LOGO.ANS"}, menu());
        struct stat status {};
        ASSERT_EQ(stat(script.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_EQ(names_in(menu()), std::vector<std::string>{"PROCESS.BAT"});
        if (mode == 0644) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(read_file(script), kLogoScript);
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err,
                      "mklaunch: cannot create PROCESS.BAT: its access list cannot be given to a "
                      "new file here, and a new script would have other access\n");
            EXPECT_EQ(read_file(script), "old\r\n");
        }
    }
}

// The script mklaunch.exe wrote, run by DOSBox on the same folder: the
// viewer runs in the right folder on the right name, and the caller comes
// back.
// A path option of any length ends in a message and status 1, never in a
// crash or a silent exit; nothing is written. (A longer command line than
// Windows takes, 32,767 units, never reaches the program.)
TEST_F(WindowsProgram, SaysWhyALongPathCannotBeUsed) {
    const std::string mount = "C:" + c_dos_;
    std::vector<std::string> paths;
    for (const size_t length : {300U, 1100U, 5000U, 32000U}) {
        // Names of eight letters, or one long name; none of them there.
        std::string path = c_dos_ + "\\ART";
        while (path.size() < length) path += "\\LONGPATH";
        paths.push_back(path);
        paths.push_back(c_dos_ + "\\ART\\" + std::string(length, 'a'));
    }
    for (const std::string& path : paths) {
        for (const char* option : {"-f", "-o", "--conf", "-m"}) {
            SCOPED_TRACE(std::string(option) + " of " + std::to_string(path.size()) + ", " +
                         path.substr(path.size() - 8));
            std::vector<std::string> args{"-m", mount};
            if (std::string(option) == "-m") {
                args.insert(args.end(), {"-m", "D:" + path, "C:\\ART\\LOGO.ANS"});
            } else if (std::string(option) == "-f") {
                args.insert(args.end(), {"-f", path + "\\X.ANS"});
            } else {
                args.insert(args.end(), {option, path + "\\X.BAT", "C:\\ART\\LOGO.ANS"});
            }
            const ProgramResult result = run(args, menu());
            EXPECT_EQ(result.status, 1) << result.err.substr(0, 200);
            EXPECT_EQ(result.err.rfind("mklaunch: ", 0), 0U) << result.err.substr(0, 200);
            // Each message a whole line of its own, however long the path
            // in it.
            EXPECT_EQ(result.err.back(), '\n');
            for (size_t line = 0; line < result.err.size();
                 line = result.err.find('\n', line) + 1) {
                EXPECT_EQ(result.err.compare(line, 10, "mklaunch: "), 0)
                    << result.err.substr(line, 200);
            }
            EXPECT_EQ(names_in(menu()), std::vector<std::string>{});
        }
    }
}

// A folder whose path is longer than Windows' old limit of 260 is found
// in its case on disk, name by name, whatever case it is typed in.
TEST_F(WindowsProgram, GivesALongPathInItsCaseOnDisk) {
    std::string on_disk = "DOS";
    while (on_disk.size() < 300) on_disk += "\\Deep";
    std::string host_folder = root_ + "/" + on_disk;
    std::replace(host_folder.begin(), host_folder.end(), '\\', '/');
    make_dirs(host_folder);
    std::string typed = "C:\\" + name_ + "\\" + on_disk;
    for (char& c : typed) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const ProgramResult result = run({"-m", "C:" + typed, "--mounts"}, menu());
    EXPECT_EQ(result.status, 0) << result.err.substr(0, 300);
    EXPECT_EQ(result.out, "C: C:\\" + name_ + "\\" + on_disk + "  from -m\n");
}

// A script's name with a stream in it, which Windows writes as a hidden
// part of a file of the name before the colon, is refused.
TEST_F(WindowsProgram, RefusesAStreamAsTheScript) {
    const ProgramResult result =
        run({"-m", "C:" + c_dos_, "-o", "GO.BAT:stream", "C:\\ART\\LOGO.ANS"}, menu());
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "mklaunch: warning: DOSBox cannot run GO.BAT:stream by name: a batch file's name is "
              "an 8.3 name ending in .BAT\n"
              "mklaunch: cannot create GO.BAT:stream: a stream of a file (NAME:stream), which no "
              "DOS program sees\n");
    EXPECT_EQ(names_in(menu()), std::vector<std::string>{});
}

TEST_F(WindowsProgram, WritesAScriptThatDosboxRuns) {
    MKLAUNCH_NEEDS("dosbox");
#ifdef KORVID_COM
    write_file(root_ + "/DOS/BIN/KORVID.COM", read_file(KORVID_COM));
    const ProgramResult written = run({"-m", "C:" + c_dos_, "-f", "..\\ART\\LOGO.ANS"}, menu());
    ASSERT_EQ(written.status, 0) << written.err;
    const ProgramResult booted =
        run_dosbox({root_,
                    {},
                    {"mount c " + root_ + "/DOS", "c:", "set PATH=C:\\BIN;Z:\\", "cd \\MENU",
                     "call PROCESS.BAT", "KORVID back"},
                    {},
                    {}});
    ASSERT_EQ(booted.status, 0) << booted.out << booted.err;
    EXPECT_EQ(read_file(root_ + "/DOS/KORVID.LOG"), " LOGO.ANS|C:\\ART\r\n back|C:\\MENU\r\n");
#else
    GTEST_SKIP() << "the DOS programs are not built";
#endif
}

}  // namespace
}  // namespace mklaunch::testing

// Runs the real host program in scratch folders mounted as DOSBox's drives
// and compares whole byte strings: exit status, standard output and error,
// and the script.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"
#include "tests/support/version_text.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

// The tail of the refusal of a name that is not a DOS 8.3 name.
constexpr char kNotDosName[] =
    "' is not a DOS 8.3 name: DOSBox shows such a name under a made-up short name that depends "
    "on the folder's listing, so no script can name it; rename it\n";

// How the refusal of a working folder outside every mounted folder ends.
constexpr char kComeBack[] =
    " is outside every mounted folder, so the script could not come back to it; run mklaunch in "
    "a folder DOSBox mounts, or mount this one with -m";

// What a refusal for want of a drive lists of the places of each DOSBox's
// own configuration below home: each is "not there", but those in
// mounting_nothing, which "mounts no drive"; then what it cannot see.
std::string looked_for(const std::string& home,
                       const std::vector<std::string>& mounting_nothing = {}) {
    std::string text = "looked for DOSBox's own configuration at";
    const char* places[] = {"/.dosbox/dosbox-0.74-3.conf",
                            "/.config/dosbox/dosbox-staging.conf",
                            "/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf",
                            "/.config/dosbox-x/dosbox-x.conf",
                            "/.config/dosbox-x/dosbox-x-*.conf",
                            "/.dosbox/dosbox-x-*.conf"};
    bool first = true;
    for (const char* place : places) {
        const std::string path = home + place;
        const bool there = std::find(mounting_nothing.begin(), mounting_nothing.end(), path) !=
                           mounting_nothing.end();
        text += std::string(first ? " " : "; ") + path +
                (there ? ", which mounts no drive" : ", not there");
        first = false;
    }
    return text +
           "; DOSBox also reads a dosbox.conf of the folder it starts in, and files its command "
           "line names, which the run cannot see: name such a file with --conf";
}

// The program with args, in dir. HOME is the given one, and the XDG
// configuration folder the one below it, so that no user's own DOSBox
// configuration is read.
ProgramResult run_mklaunch(std::vector<std::string> args, const std::string& dir,
                           const std::string& home, std::vector<std::string> environment = {}) {
    args.insert(args.begin(), MKLAUNCH_BINARY);
    const bool home_given =
        std::any_of(environment.begin(), environment.end(),
                    [](const std::string& e) { return e.rfind("HOME=", 0) == 0; });
    const bool config_home_given =
        std::any_of(environment.begin(), environment.end(),
                    [](const std::string& e) { return e.rfind("XDG_CONFIG_HOME=", 0) == 0; });
    if (!home_given) environment.push_back("HOME=" + home);
    if (!config_home_given) environment.push_back("XDG_CONFIG_HOME=" + home + "/.config");
    return run_program(args, dir, environment);
}

// A scratch folder with DOS\ as the folder mounted as C:, holding ART\,
// and the run in C:\WORK. HOME is the scratch folder's HOME\.
class HostProgram : public ::testing::Test {
protected:
    HostProgram() {
        make_dirs(work_);
        make_dirs(root_ + "/ART");
        make_dirs(home_);
    }

    // The program with "-m C:DOS" and args, in dir (C:\WORK unless given).
    [[nodiscard]] ProgramResult run(std::vector<std::string> args,
                                    const std::string& dir = {}) const {
        args.insert(args.begin(), {"-m", "C:" + root_});
        return run_mklaunch(args, dir.empty() ? work_ : dir);
    }

    // The program with args alone, in dir, with HOME as given.
    [[nodiscard]] ProgramResult run_mklaunch(
        const std::vector<std::string>& args, const std::string& dir,
        const std::vector<std::string>& environment = {}) const {
        return testing::run_mklaunch(args, dir, home_, environment);
    }

    // The whole script with lines 3 to 5, returning to C:\WORK.
    static std::string script(std::initializer_list<std::string> lines_3_to_5) {
        std::vector<std::string> lines(lines_3_to_5);
        lines.insert(lines.end(), {"C:", "cd \\WORK"});
        return launcher_script(lines);
    }

    ScratchDir scratch_;
    const std::string root_ = scratch_.path() + "/DOS";
    const std::string work_ = root_ + "/WORK";
    const std::string home_ = scratch_.path() + "/HOME";
    const std::string script_path_ = work_ + "/PROCESS.BAT";
};

// The program uses nothing of the C++ runtime, and so loads the C library
// alone: a guarded static or a thrown exception would bring in libstdc++,
// which doubles the time a run takes to start.
TEST(HostBinary, NeedsTheCLibraryAlone) {
#ifdef MKLAUNCH_OWN_LIBRARIES
    GTEST_SKIP() << "this build links libraries of its own (sanitizers, or statically)";
#endif
    MKLAUNCH_NEEDS("readelf");
    const ProgramResult dynamic = run_program({"readelf", "-d", MKLAUNCH_BINARY}, ".");
    ASSERT_EQ(dynamic.status, 0) << dynamic.err;
    std::vector<std::string> needed;
    for (size_t at = 0; (at = dynamic.out.find("Shared library: [", at)) != std::string::npos;) {
        at += 17;
        needed.push_back(dynamic.out.substr(at, dynamic.out.find(']', at) - at));
    }
    EXPECT_EQ(needed, std::vector<std::string>{"libc.so.6"});
}

TEST_F(HostProgram, WritesTheScriptForItsTarget) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"C:\\ART\\LOGO.ANS"}, script({"C:", "cd \\ART", "korvid LOGO.ANS"})},
        {{"\\ART\\.\\X.TXT"}, script({"", "cd \\ART\\.", "korvid X.TXT"})},
        {{"..\\ART\\X.TXT"}, script({"", "cd ..\\ART", "korvid X.TXT"})},
        {{}, script({"", "cd ", "korvid "})},
        {{"  c:\\art\\logo.ans"}, script({"c:", "cd \\art", "korvid logo.ans"})},
        {{"C:\\ART\\100%.ANS"}, script({"C:", "cd \\ART", "korvid 100%%.ANS"})},
        // "--" keeps a path that starts with a dash a path.
        {{"--", "-X.ANS"}, script({"", "cd ", "korvid -X.ANS"})},
        {{"--", "--help"}, script({"", "cd ", "korvid --help"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "no argument" : c.args[0]);
        const ProgramResult result = run(c.args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(script_path_), c.expected);
    }
    // A '~' the shell leaves after "--file=" is the home folder, as in -m.
    const ProgramResult result = run({"--file=~/../DOS/ART/LOGO.ANS"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(script_path_), script({"C:", "cd \\ART", "korvid LOGO.ANS"}));
}

// Mounts, host paths and output names: where the script goes and what its
// lines say.
TEST_F(HostProgram, MapsMountedFoldersAndHostPaths) {
    const std::string data = scratch_.path() + "/DATA";
    make_dirs(work_ + "/SUB");
    make_dirs(data + "/PICS");
    ASSERT_EQ(symlink(root_.c_str(), (scratch_.path() + "/LINK").c_str()), 0);
    struct Case {
        const char* what;
        std::vector<std::string> args;  // after the program's name
        std::string dir;                // where it runs
        std::vector<std::string> environment;
        std::string written;  // the script's file, from dir
        std::vector<std::string> lines;
    };
    const std::string c_dos = "C:" + root_;
    const std::string config = scratch_.path() + "/dosbox.conf";
    write_file(config,
               "[autoexec]\nmount c " + root_ + "\nimgmount e " + scratch_.path() + "/disk.img\n");
    write_file(scratch_.path() + "/disk.img", "");
    const Case cases[] = {
        {"a DOS path",
         {"-m", c_dos, "C:\\ART\\LOGO.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\WORK"}},
        {"the drive's root",
         {"--mount=" + c_dos, "LOGO.ANS"},
         root_,
         {},
         "PROCESS.BAT",
         {"", "cd ", "korvid LOGO.ANS", "C:", "cd \\"}},
        {"the deepest mount",
         {"-m", c_dos, "-m", "d:" + work_, "X.ANS"},
         work_ + "/SUB",
         {},
         "PROCESS.BAT",
         {"", "cd ", "korvid X.ANS", "D:", "cd \\SUB"}},
        {"a mount through a link",
         {"-m", "C:" + scratch_.path() + "/LINK", "X.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\WORK"}},
        {"a relative mount",
         {"-m", "C:..", "X.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\WORK"}},
        {"the home folder",
         {"-m", "C:~/DOS", "X.ANS"},
         work_,
         {"HOME=" + scratch_.path()},
         "PROCESS.BAT",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\WORK"}},
        {"a host path",
         {"-m", c_dos, "-f", "../ART/logo.ans"},
         work_,
         {},
         "PROCESS.BAT",
         {"C:", "cd \\ART", "korvid logo.ans", "C:", "cd \\WORK"}},
        {"a host path in the root",
         {"-m", c_dos, "--file=../TOP.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"C:", "cd \\", "korvid TOP.ANS", "C:", "cd \\WORK"}},
        {"a host path through names to come",
         {"-m", c_dos, "-f", "NEW/../X.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"C:", "cd \\WORK", "korvid X.ANS", "C:", "cd \\WORK"}},
        {"a host path on D:",
         {"-m", c_dos, "-m", "D:" + data, "-f", data + "/PICS/SUN.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"D:", "cd \\PICS", "korvid SUN.ANS", "C:", "cd \\WORK"}},
        {"a script of another name",
         {"-m", c_dos, "-o", "GO.BAT", "X.ANS"},
         work_,
         {},
         "GO.BAT",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\WORK"}},
        {"a script in another folder",
         {"-m", c_dos, "--output=SUB/GO.BAT", "X.ANS"},
         work_,
         {},
         "SUB/GO.BAT",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\WORK"}},
        // The root is a drive only when named.
        {"the root as C:",
         {"-m", "C:/", "-o", "-", "X.ANS"},
         "/usr/bin",
         {},
         "",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\usr\\bin"}},
        {"in the root as C:",
         {"-m", "C:/", "-o", "-", "X.ANS"},
         "/",
         {},
         "",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\"}},
        {"a drive of a configuration file",
         {"--conf", config, "-f", "../ART/LOGO.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\WORK"}},
        {"-m in place of a configuration's drive",
         {"--conf", config, "-m", "C:" + work_, "X.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"", "cd ", "korvid X.ANS", "C:", "cd \\"}},
        {"an image drive, taken as it is",
         {"--conf", config, "E:\\ANY\\X.ANS"},
         work_,
         {},
         "PROCESS.BAT",
         {"E:", "cd \\ANY", "korvid X.ANS", "C:", "cd \\WORK"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProgramResult result = run_mklaunch(c.args, c.dir, c.environment);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        if (c.written.empty()) {
            EXPECT_EQ(result.out, launcher_script(c.lines));
        } else {
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(read_file(c.dir + "/" + c.written), launcher_script(c.lines));
            std::filesystem::remove(c.dir + "/" + c.written);
        }
        EXPECT_FALSE(exists(c.dir + "/PROCESS.BAT"));
    }
}

// DOSBox finds a script whatever its case, so an old one in another case
// is the one rewritten, under its own name.
TEST_F(HostProgram, RewritesAScriptOfAnyCase) {
    struct Case {
        std::string old_name;
        std::vector<std::string> output;
    };
    const Case cases[] = {
        {"process.bat", {}},
        {"Process.Bat", {}},
        {"go.bat", {"-o", "GO.BAT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.old_name);
        write_file(work_ + "/" + c.old_name, "echo stale\r\n");
        std::vector<std::string> args = c.output;
        args.emplace_back("C:\\ART\\LOGO.ANS");
        const ProgramResult result = run(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(work_ + "/" + c.old_name),
                  script({"C:", "cd \\ART", "korvid LOGO.ANS"}));
        EXPECT_EQ(names_in(work_), std::vector<std::string>{c.old_name});
        std::filesystem::remove(work_ + "/" + c.old_name);
    }
    // Two that differ only in case: DOSBox would run either, so neither is
    // touched.
    write_file(work_ + "/process.bat", "echo stale\r\n");
    write_file(work_ + "/PROCESS.BAT", "echo other\r\n");
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "mklaunch: cannot create PROCESS.BAT: 'PROCESS.BAT' and 'process.bat' are both there "
              "and differ only in case, and DOSBox would run either; remove the one not wanted\n");
    EXPECT_EQ(read_file(work_ + "/process.bat"), "echo stale\r\n");
    EXPECT_EQ(read_file(work_ + "/PROCESS.BAT"), "echo other\r\n");
    EXPECT_EQ(names_in(work_), (std::vector<std::string>{"PROCESS.BAT", "process.bat"}));
}

// What DOSBox could not follow, or would show under another name, is
// refused with the reason, and nothing is written.
TEST_F(HostProgram, RefusesWhatDosboxCannotFollow) {
    const std::string outside = root_ + "/ART";
    struct Case {
        const char* what;
        std::string dir;
        std::vector<std::string> args;
        std::string message;  // on standard error
    };
    const std::string c_dos = "C:" + root_;
    // Ten names of eight: a DOS path of 90 characters.
    std::string deep;
    std::string dos_deep;
    for (int i = 0; i < 10; ++i) {
        deep += "/DEEPNAME";
        dos_deep += "\\DEEPNAME";
    }
    deep.erase(0, 1);
    const std::string not_dos_name = kNotDosName;
    const std::string device =
        "' is the DOS device NUL: with any extension, DOS opens the device, not a file; rename "
        "it\n";
    const std::string high_byte =
        "' holds a byte over 0x7F, and DOSBox cannot open a host name with one; rename it\n";
    const std::string twins =
        " differ only in case, and DOSBox would open one of them for both; rename one\n";
    // A working directory of 65 characters after C:\: seven names of
    // eight, then one of two.
    std::string depth_65;
    std::string dos_depth_65;
    for (int i = 0; i < 7; ++i) {
        depth_65 += "DEEPNAME/";
        dos_depth_65 += "DEEPNAME\\";
    }
    depth_65 += "AB";
    dos_depth_65 += "AB";
    make_dirs(root_ + "/twin");
    write_file(root_ + "/ART/LOGO.ANS", "");
    write_file(root_ + "/ART/logo.ans", "");
    // Typed paths of 76 characters whose folders take 66, and of 81.
    const std::string long_dir = "C:\\" + std::string(64, 'D').insert(8, "\\") + "\\X.ANS";
    const std::string too_long = "C:\\" + std::string(71, 'D').insert(8, "\\") + "\\X.ANS";
    const Case cases[] = {
        // Where the run is.
        {"a long name",
         root_ + "/collection2024",
         {"-m", c_dos, "X.ANS"},
         "mklaunch: 'collection2024" + not_dos_name},
        {"two dots", root_ + "/A.B.C", {"-m", c_dos, "X.ANS"}, "mklaunch: 'A.B.C" + not_dos_name},
        {"a blank", root_ + "/MY ART", {"-m", c_dos, "X.ANS"}, "mklaunch: 'MY ART" + not_dos_name},
        {"a long extension",
         root_ + "/ART.FILE",
         {"-m", c_dos, "X.ANS"},
         "mklaunch: 'ART.FILE" + not_dos_name},
        {"a working directory outside the mounts",
         work_,
         {"-m", "C:" + outside, "X.ANS"},
         "mklaunch: the working folder " + work_ + kComeBack + "\n"},
        {"a mount that is no folder",
         work_,
         {"-m", "C:" + root_ + "/NONE", "X.ANS"},
         "mklaunch: " + root_ + "/NONE: cannot mount as drive C: No such file or directory\n"},
        {"a working directory too deep for DOS",
         root_ + "/" + deep,
         {"-m", c_dos, "X.ANS"},
         "mklaunch: the working directory is too deep for DOS: C:" + dos_deep +
             " has 89 characters after its drive's \\, and DOS holds 64\n"},
        // DOSBox fails to run a script from 67 characters on.
        {"a working directory one deeper than DOS holds",
         root_ + "/" + depth_65,
         {"-m", c_dos, "X.ANS"},
         "mklaunch: the working directory is too deep for DOS: C:\\" + dos_depth_65 +
             " has 65 characters after its drive's \\, and DOS holds 64\n"},
        {"a device's name in the working directory",
         root_ + "/NUL",
         {"-m", c_dos, "X.ANS"},
         "mklaunch: 'NUL" + device},
        {"a byte over 0x7F in the working directory",
         root_ + "/CAF\xC3\x89",
         {"-m", c_dos, "X.ANS"},
         "mklaunch: 'CAF\xC3\x89" + high_byte},
        {"a working directory another folder equals but for case",
         root_ + "/TWIN",
         {"-m", c_dos, "X.ANS"},
         "mklaunch: 'TWIN' and 'twin' in " + root_ + twins},
        {"a character in the working directory",
         root_ + "/Q&X",
         {"-m", c_dos, "X.ANS"},
         "mklaunch: '&' in 'Q&X' (the working directory) would change what a batch line does\n"},
        // Host paths.
        {"a host path through a long name",
         work_,
         {"-m", c_dos, "-f", "../Documents/X.ANS"},
         "mklaunch: 'Documents" + not_dos_name},
        {"a long file name",
         work_,
         {"-m", c_dos, "-f", "picture.jpeg"},
         "mklaunch: 'picture.jpeg" + not_dos_name},
        {"a host path outside the mounts",
         work_,
         {"-m", c_dos, "-f", "/etc/passwd"},
         "mklaunch: /etc/passwd is outside every mounted folder\n"},
        {"a host path too deep for DOS",
         work_,
         {"-m", c_dos, "-f", "../" + deep + "/X.ANS"},
         "mklaunch: ../" + deep + "/X.ANS is too deep for DOS: C:" + dos_deep + "\\X.ANS\n"},
        {"a folder",
         work_,
         {"-m", c_dos, "-f", "../ART"},
         "mklaunch: ../ART is a folder; -f names a file\n"},
        {"the mounted folder",
         work_,
         {"-m", c_dos, "-f", ".."},
         "mklaunch: .. is a folder; -f names a file\n"},
        {"a device's name, with an extension",
         work_,
         {"-m", c_dos, "-f", "../ART/NUL.ANS"},
         "mklaunch: 'NUL.ANS" + device},
        {"a host name with a byte over 0x7F",
         work_,
         {"-m", c_dos, "-f", "../ART/caf\xC3\xA9.ANS"},
         "mklaunch: 'caf\xC3\xA9.ANS" + high_byte},
        {"a host name another in its folder equals but for case",
         work_,
         {"-m", c_dos, "-f", "../ART/LOGO.ANS"},
         "mklaunch: 'LOGO.ANS' and 'logo.ans' in " + root_ + "/ART" + twins},
        {"a host path the script refuses",
         work_,
         {"-m", c_dos, "-f", "A&B"},
         "mklaunch: '&' in 'A&B' would change what a batch line does\n"},
        // Typed DOS paths.
        {"a typed long name",
         work_,
         {"-m", c_dos, "C:\\collection2024\\X.ANS"},
         "mklaunch: 'collection2024" + not_dos_name},
        {"a typed long file name",
         work_,
         {"-m", c_dos, "C:\\ART\\long_name_file.ansi"},
         "mklaunch: 'long_name_file.ansi" + not_dos_name},
        {"a typed long extension",
         work_,
         {"-m", c_dos, "C:\\ART\\LOGO.ANSI"},
         "mklaunch: 'LOGO.ANSI" + not_dos_name},
        {"a wildcard",
         work_,
         {"-m", c_dos, "C:\\ART\\*.ANS"},
         "mklaunch: '*.ANS' is a wildcard; the script names one file\n"},
        {"folders longer than DOS keeps",
         work_,
         {"-m", c_dos, long_dir},
         "mklaunch: the folders of '" + long_dir + "' are longer than DOS keeps\n"},
        {"a path longer than DOS reads",
         work_,
         {"-m", c_dos, too_long},
         "mklaunch: '" + too_long + "' is longer than a DOS path can be\n"},
        {"a drive that is not mounted",
         work_,
         {"-m", c_dos, "D:\\X.ANS"},
         "mklaunch: drive D: is not mounted; mount it with -m or a MOUNT line in DOSBox's "
         "configuration\n"},
        {"a drive that is no letter",
         work_,
         {"-m", c_dos, "1:\\X.ANS"},
         "mklaunch: drive 1: is not mounted; mount it with -m or a MOUNT line in DOSBox's "
         "configuration\n"},
        {"a typed device's name",
         work_,
         {"-m", c_dos, "C:\\ART\\con.txt"},
         "mklaunch: 'con.txt' is the DOS device CON: with any extension, DOS opens the device, "
         "not a file; rename it\n"},
        {"a typed name another in its folder equals but for case",
         work_,
         {"-m", c_dos, "C:\\ART\\logo.ans"},
         "mklaunch: 'LOGO.ANS' and 'logo.ans' in " + root_ + "/ART" + twins},
        {"a host path typed for a file not there",
         work_,
         {"-m", c_dos, root_ + "/ART/NEW.ANS"},
         "mklaunch: '" + root_ + "/ART/NEW.ANS' is a host path; give a host file with -f\n"},
        {"a host file typed as a DOS path",
         work_,
         {"-m", c_dos, root_ + "/ART"},
         "mklaunch: '" + root_ + "/ART' is a host path; give a host file with -f\n"},
        {"a character the script refuses",
         work_,
         {"-m", c_dos, "C:\\ART\\R&MARK\\X.ANS"},
         "mklaunch: '&' in 'R&MARK' would change what a batch line does\n"},
        {"a network name",
         work_,
         {"-m", c_dos, "\\\\SERVER\\SHARE\\X.ANS"},
         "mklaunch: '\\\\SERVER\\SHARE\\' is a network name, which cd cannot enter\n"},
        {"a folder named '-'",
         work_,
         {"-m", c_dos, "--", "-\\X.ANS"},
         "mklaunch: a folder named '-' would make cd go back to the last one\n"},
        {"a typed folder, which gives the viewer no file",
         work_,
         {"-m", c_dos, "C:\\ART\\"},
         "mklaunch: 'C:\\ART\\' names a folder, and the viewer needs a file\n"},
        {"a typed '..'",
         work_,
         {"-m", c_dos, ".."},
         "mklaunch: '..' names a folder, and the viewer needs a file\n"},
        {"a drive alone",
         work_,
         {"-m", c_dos, "C:"},
         "mklaunch: 'C:' names a folder, and the viewer needs a file\n"},
    };
    make_dirs(outside);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_dirs(c.dir);
        write_file(c.dir + "/PROCESS.BAT", "old\r\n");
        const ProgramResult result = run_mklaunch(c.args, c.dir);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(read_file(c.dir + "/PROCESS.BAT"), "old\r\n");
    }
}

// A typed path whose folder is not there is written, with a warning that
// names what is missing; names are looked up in any case, as DOSBox does.
TEST_F(HostProgram, WarnsOfAFolderThatIsNotThere) {
    make_dirs(root_ + "/ART/SUB");
    struct Case {
        std::string path;
        std::string warning;
    };
    const std::string written = "; the script is written all the same\n";
    const Case cases[] = {
        {"C:\\ART\\SUB\\X.ANS", ""},
        {"c:\\art\\sub\\X.ANS", ""},
        {"C:\\ART\\..\\ART\\.\\X.ANS", ""},
        {"..\\ART\\X.ANS", ""},
        {"X.ANS", ""},
        {"C:\\ARTS\\X.ANS",
         "mklaunch: warning: C:\\ has no folder 'ARTS' (looked for in " + root_ + ")" + written},
        {"C:\\ART\\SUB\\NEW\\X.ANS",
         "mklaunch: warning: C:\\ART\\SUB has no folder 'NEW' (looked for in " + root_ +
             "/ART/SUB)" + written},
        {"SUB\\X.ANS",
         "mklaunch: warning: C:\\WORK has no folder 'SUB' (looked for in " + work_ + ")" + written},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ProgramResult result = run({c.path});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, c.warning);
        EXPECT_TRUE(exists(script_path_));
        std::filesystem::remove(script_path_);
    }
}

// A host file given with -f is walked to as a typed path is: a folder on
// the way that is not there, or a file taken as one, is a warning, and ".."
// is applied first, as DOSBox applies it. A typed name of the form DOSBox
// makes up for a long name is said to be one.
TEST_F(HostProgram, WarnsOfWhatDosboxWillNotFind) {
    write_file(root_ + "/ART/LOGO.ANS", "");
    std::filesystem::create_directory(root_ + "/long name");
    const std::string outside = scratch_.path() + "/X.BAT";
    const std::string written = "; the script is written all the same\n";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"-f", "../ATR/LOGO.ANS"},
         "mklaunch: warning: C:\\ has no folder 'ATR' (looked for in " + root_ + ")" + written},
        {{"-f", "../ART/LOGO.ANS/X.ANS"},
         "mklaunch: warning: C:\\ART has no folder 'LOGO.ANS' (looked for in " + root_ + "/ART)" +
             written},
        {{"-f", "../NEW/../ART/LOGO.ANS"}, ""},
        {{"C:\\COLLEC~1\\A.ANS"},
         "mklaunch: warning: C:\\ has no folder 'COLLEC~1' (looked for in " + root_ +
             "); it is of the form DOSBox makes up for a long name, and names whichever long "
             "name DOSBox gives it, which changes as the folder changes: a real 8.3 name is the "
             "lasting way. The script is written all the same\n"},
        // A long name there that DOSBox could give that short name is named
        // as the folder DOSBox may open.
        {{"C:\\LONGNA~1\\A.ANS"},
         "mklaunch: warning: DOSBox may open 'long name' (in " + root_ +
             ") for 'LONGNA~1' in C:\\; it is of the form DOSBox makes up for a long name, and "
             "names whichever long name DOSBox gives it, which changes as the folder changes: a "
             "real 8.3 name is the lasting way. The script is written all the same\n"},
        {{"-o", outside, "C:\\ART\\LOGO.ANS"},
         "mklaunch: warning: DOSBox cannot reach " + outside +
             ": it is outside every mounted folder\n"},
    };
    for (const auto& [args, warning] : cases) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const ProgramResult result = run(args);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, warning);
        std::filesystem::remove(script_path_);
    }
    EXPECT_TRUE(exists(outside));
}

// The drives come from DOSBox's configuration when no -m or --conf is
// given: the user's own file, and no dosbox.conf where the run is.
// A configuration far longer than the system hands over at a time is read
// whole, each line as it stands, wherever the reads cut it: thousands of
// mounts of one letter and a comment longer than a read, then D:.
TEST_F(HostProgram, ReadsALongConfigurationLineByLine) {
    std::string text = "[autoexec]\n";
    size_t lines = 1;
    for (int i = 0; i < 4000; ++i) {
        text += "mount -u c\nmount c " + root_ + "/ART\n" +
                std::string(static_cast<size_t>(i % 97), '#') + "\n";
        lines += 3;
    }
    text += "# " + std::string(200'000, 'x') + "\nmount d " + root_ + "\n";
    const std::string long_conf = scratch_.path() + "/long.conf";
    write_file(long_conf, text);
    const ProgramResult result = run_mklaunch({"--conf", long_conf, "--mounts"}, work_);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "C: " + root_ + "/ART  from " + long_conf + ":" +
                              std::to_string(lines - 1) + "\nD: " + root_ + "  from " + long_conf +
                              ":" + std::to_string(lines + 2) + "\n");
}

// An overlay drive shows the overlay folder's files over its own: a
// target in either is found there, and --mounts shows both; the working
// folder on it is refused, as a script written there could be hidden.
TEST_F(HostProgram, FindsATargetOnAnOverlayDrive) {
    make_dirs(root_ + "/GAMES/OLD");
    make_dirs(root_ + "/SAVES/PICS");
    write_file(root_ + "/SAVES/PICS/X.ANS", "");
    const std::string conf = scratch_.path() + "/x.conf";
    write_file(conf, "[autoexec]\nmount c " + root_ + "\nmount e " + root_ + "/GAMES\nmount e " +
                         root_ + "/SAVES -t overlay\n");
    const auto run_x = [&](std::vector<std::string> args, const std::string& dir) {
        args.insert(args.begin(), {"--dosbox=x", "--conf", conf});
        return run_mklaunch(args, dir);
    };
    const std::string on_e =
        launcher_script({"E:", "cd \\PICS", "korvid X.ANS", "C:", "cd \\WORK"});
    for (const std::vector<std::string>& target :
         {std::vector<std::string>{"-f", "../SAVES/PICS/X.ANS"}, {"E:\\PICS\\X.ANS"}}) {
        SCOPED_TRACE(target.back());
        const ProgramResult result = run_x(target, work_);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(script_path_), on_e);
    }
    ProgramResult result = run_x({"E:\\NONE\\X.ANS"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "mklaunch: warning: E:\\ has no folder 'NONE' (looked for in " + root_ +
                              "/GAMES); the script is written all the same\n");
    result = run_x({"--mounts"}, work_);
    EXPECT_EQ(result.out, "C: " + root_ + "  from " + conf + ":2\nE: " + root_ + "/GAMES  from " +
                              conf + ":3  (overlay: " + root_ + "/SAVES  from " + conf + ":4)\n");
    for (const std::string& folder : {root_ + "/GAMES/OLD", root_ + "/SAVES/PICS"}) {
        SCOPED_TRACE(folder);
        result = run_x({"C:\\ART\\LOGO.ANS"}, folder);
        EXPECT_EQ(result.status, 1);
        std::string refusal = "mklaunch: the working folder ";
        refusal.append(folder).append(" is on drive E: (").append(conf);
        refusal.append(":3), which has an overlay (").append(conf);
        refusal.append(
            ":4): DOSBox shows the overlay's copies over the folder's own files, so a script "
            "written here could be hidden; run mklaunch on a drive without one\n");
        EXPECT_EQ(result.err, refusal);
        EXPECT_FALSE(exists(folder + "/PROCESS.BAT"));
    }
}

TEST_F(HostProgram, ReadsTheUsersDosboxConfiguration) {
    write_file(home_ + "/.dosbox/dosbox-0.74-3.conf",
               "[sdl]\nfullscreen=false\n[autoexec]\n# the collection\nmount c ~/../DOS\n");
    write_file(work_ + "/dosbox.conf", "[autoexec]\nmount c " + work_ + "\n");
    ProgramResult result = run_mklaunch({"-f", "../ART/LOGO.ANS"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(script_path_), script({"C:", "cd \\ART", "korvid LOGO.ANS"}));

    result = run_mklaunch({"--mounts"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "C: " + root_ + "  from " + home_ + "/.dosbox/dosbox-0.74-3.conf:5\n");

    // -m adds its drives, in place of the file's of its letters.
    const std::string own = home_ + "/.dosbox/dosbox-0.74-3.conf";
    result = run_mklaunch({"-m", "E:" + root_ + "/ART", "-m", "C:" + root_ + "/WORK", "--mounts"},
                          work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "C: " + work_ + "  from -m\nE: " + root_ + "/ART  from -m\n");
    // The working folder on the file's C:, the target on -m's E:.
    result = run_mklaunch({"-m", "E:" + root_ + "/ART", "-f", "../ART/LOGO.ANS"}, work_);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(script_path_), script({"E:", "cd \\", "korvid LOGO.ANS"}));

    // With -m, a file that cannot be used is passed over, with a warning;
    // one that does not mount a drive is nothing to say.
    write_file(home_ + "/.config/dosbox/dosbox-staging.conf", "[autoexec]\nmount d ~/../DOS\n");
    result = run_mklaunch({"-m", "E:" + root_, "--mounts"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "E: " + root_ + "  from -m\n");
    EXPECT_EQ(result.err.rfind("mklaunch: warning: the configurations of several DOSBox builds "
                               "mount drives: ",
                               0),
              0U)
        << result.err;
    EXPECT_NE(result.err.find("; DOSBox's own configuration is passed over\n"), std::string::npos)
        << result.err;
    ASSERT_EQ(chmod(own.c_str(), 0), 0);
    if (read_file(own).empty()) {  // unreadable, unless run as root
        result = run_mklaunch({"--dosbox=0.74", "-m", "E:" + root_, "--mounts"}, work_);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "E: " + root_ + "  from -m\n");
        EXPECT_EQ(result.err, "mklaunch: warning: cannot read " + own +
                                  ": Permission denied; DOSBox's own configuration is passed "
                                  "over\n");
    }
    ASSERT_EQ(chmod(own.c_str(), 0644), 0);

    // DOSBox Staging reads its own file, then each --conf, unless told not
    // to; the first MOUNT of a drive counts.
    std::filesystem::remove(own);
    const std::string staging = home_ + "/.config/dosbox/dosbox-staging.conf";
    write_file(staging, "[autoexec]\nmount c ~/../DOS\n");
    const std::string layer = scratch_.path() + "/layer.conf";
    write_file(layer, "[autoexec]\nmount c " + work_ + "\nmount d " + root_ + "/ART\n");
    result = run_mklaunch({"--dosbox=staging", "--conf", layer, "--mounts"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "C: " + root_ + "  from " + staging + ":2\nD: " + root_ + "/ART  from " +
                              layer + ":3\n");
    EXPECT_EQ(result.err, "mklaunch: warning: " + layer + ":2: drive C: is already mounted (from " +
                              staging + ":2), which DOSBox keeps\n");
    result =
        run_mklaunch({"--dosbox=staging", "--noprimaryconf", "--conf", layer, "--mounts"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "C: " + work_ + "  from " + layer + ":2\nD: " + root_ + "/ART  from " +
                              layer + ":3\n");
    std::filesystem::remove(staging);

    // --conf stands in place of the user's own file.
    const std::string other = scratch_.path() + "/other.conf";
    write_file(other, "[autoexec]\nimgmount d " + scratch_.path() + "/cd.iso -t iso\n");
    write_file(scratch_.path() + "/cd.iso", "");
    result = run_mklaunch({"--conf", other, "-m", "E:" + root_, "--mounts"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "D: (a disk image)  from " + other + ":2\nE: " + root_ + "  from -m\n");
}

// Each DOSBox build keeps its own file: the one of them that mounts a
// drive is read; several are a usage error that names each and how to
// choose, which --dosbox does; DOSBox-X's highest version counts where
// every version's file mounts the same drives.
TEST_F(HostProgram, FindsEachDosboxsOwnFile) {
    const std::string classic = home_ + "/.dosbox/dosbox-0.74-3.conf";
    const std::string staging = home_ + "/.config/dosbox/dosbox-staging.conf";
    const std::string xdg_staging = home_ + "/xdg/dosbox/dosbox-staging.conf";
    const std::string flatpak =
        home_ + "/.var/app/io.github.dosbox-staging/config/dosbox/dosbox-staging.conf";
    const std::string x_old = home_ + "/.config/dosbox-x/dosbox-x-0.84.3.conf";
    const std::string x_new = home_ + "/.config/dosbox-x/dosbox-x-2024.12.04.conf";
    const std::string x_plain = home_ + "/.config/dosbox-x/dosbox-x.conf";
    const std::string xdg_x = home_ + "/xdg/dosbox-x/dosbox-x-2025.05.03.conf";
    const std::string mounting = "[autoexec]\nmount c " + root_ + "\n";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // path, content
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int status;
        std::string out;  // --mounts, or empty
        std::string err;
    };
    const std::string several =
        "mklaunch: the configurations of several DOSBox builds mount drives: " + classic +
        " (DOSBox 0.74-3, --dosbox=0.74), " + staging +
        " (DOSBox Staging, --dosbox=staging); choose one with its --dosbox, or with --conf "
        "FILE\nTry 'mklaunch --help' for more information.\n";
    const Case cases[] = {
        {"DOSBox Staging's",
         {{staging, mounting}},
         {"--mounts"},
         {},
         0,
         "C: " + root_ + "  from " + staging + ":2\n",
         ""},
        {"under XDG_CONFIG_HOME",
         {{xdg_staging, mounting}},
         {"--mounts"},
         {"XDG_CONFIG_HOME=" + home_ + "/xdg"},
         0,
         "C: " + root_ + "  from " + xdg_staging + ":2\n",
         ""},
        {"the Flatpak's",
         {{flatpak, mounting}},
         {"--mounts"},
         {},
         0,
         "C: " + root_ + "  from " + flatpak + ":2\n",
         ""},
        {"DOSBox-X's newest, where every version's file mounts the same",
         {{x_old, "[autoexec]\n# an older one\nmount c " + root_ + "\n"}, {x_new, mounting}},
         {"--mounts"},
         {},
         0,
         "C: " + root_ + "  from " + x_new + ":2\n",
         ""},
        {"DOSBox-X's versions that mount different drives",
         {{x_old, "[autoexec]\nmount d " + root_ + "\n"}, {x_new, mounting}},
         {"--mounts"},
         {},
         2,
         "",
         "mklaunch: DOSBox-X reads only the file of its own version, and the files of two "
         "versions mount different drives: " +
             x_new + " and " + x_old +
             "; choose one with --conf FILE\nTry 'mklaunch --help' for more information.\n"},
        {"DOSBox-X's own dosbox-x.conf before a versioned one",
         {{x_new, "[autoexec]\nmount d " + root_ + "\n"}, {x_plain, mounting}},
         {"--mounts"},
         {},
         0,
         "C: " + root_ + "  from " + x_plain + ":2\n",
         ""},
        {"DOSBox-X's under XDG_CONFIG_HOME",
         {{xdg_x, mounting}},
         {"--dosbox=dosbox-x", "--mounts"},
         {"XDG_CONFIG_HOME=" + home_ + "/xdg"},
         0,
         "C: " + root_ + "  from " + xdg_x + ":2\n",
         ""},
        {"Staging and its Flatpak, each chosen by its own name",
         {{staging, mounting}, {flatpak, "[autoexec]\nmount d " + root_ + "\n"}},
         {"--dosbox=staging-flatpak", "--mounts"},
         {},
         0,
         "D: " + root_ + "  from " + flatpak + ":2\n",
         ""},
        {"Staging and its Flatpak, told apart",
         {{staging, mounting}, {flatpak, mounting}},
         {"X.ANS"},
         {},
         2,
         "",
         "mklaunch: the configurations of several DOSBox builds mount drives: " + staging +
             " (DOSBox Staging, --dosbox=staging), " + flatpak +
             " (DOSBox Staging, --dosbox=staging-flatpak); choose one with its --dosbox, or with "
             "--conf FILE\nTry 'mklaunch --help' for more information.\n"},
        {"--mounts showing each of several, by its build, its --dosbox and its file",
         {{staging, mounting}, {flatpak, "[autoexec]\nmount d " + root_ + "\nmount e rel\n"}},
         {"--mounts"},
         {},
         0,
         "DOSBox Staging (--dosbox=staging), " + staging + ":\n  C: " + root_ + "  from " +
             staging + ":2\nDOSBox Staging (--dosbox=staging-flatpak), " + flatpak +
             ":\n  D: " + root_ + "  from " + flatpak + ":2\n  E: rel  from " + flatpak +
             ":3  (unusable: a folder relative to wherever DOSBox starts, which the run cannot "
             "know; name it with -m)\n",
         ""},
        {"the build's own name",
         {{classic, mounting}, {staging, mounting}},
         {"--dosbox=0.74-3", "--mounts"},
         {},
         0,
         "C: " + root_ + "  from " + classic + ":2\n",
         ""},
        {"only the one that mounts",
         {{classic, "[autoexec]\n"}, {staging, mounting}},
         {"--mounts"},
         {},
         0,
         "C: " + root_ + "  from " + staging + ":2\n",
         ""},
        {"two that mount",
         {{classic, mounting}, {staging, mounting}},
         {"X.ANS"},
         {},
         2,
         "",
         several},
        {"two that mount, and one after them that mounts none",
         {{classic, mounting}, {staging, mounting}, {x_plain, "[autoexec]\n"}},
         {"X.ANS"},
         {},
         2,
         "",
         several},
        {"two, and --dosbox",
         {{classic, mounting}, {staging, mounting}},
         {"--dosbox=staging", "--mounts"},
         {},
         0,
         "C: " + root_ + "  from " + staging + ":2\n",
         ""},
        {"--dosbox with another's file only",
         {{staging, mounting}},
         {"--dosbox=0.74", "--mounts"},
         {},
         2,
         "",
         "mklaunch: no DOSBox drive is known: name one with -m C:DIR or --conf FILE (looked for "
         "DOSBox's own configuration at " +
             classic +
             ", not there; DOSBox also reads a dosbox.conf of the folder it starts in, and files "
             "its command line names, which the run cannot see: name such a file with --conf)\nTry "
             "'mklaunch --help' for more information.\n"},
        {"--dosbox naming none",
         {},
         {"--dosbox=9", "--mounts"},
         {},
         2,
         "",
         "mklaunch: --dosbox wants 0.74, staging, staging-flatpak or x, not '9'\nTry 'mklaunch "
         "--help' for more information.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"/.dosbox", "/.config", "/.var", "/xdg"}) {
            std::filesystem::remove_all(home_ + folder);
        }
        for (const auto& [path, content] : c.files) write_file(path, content);
        const ProgramResult result = run_mklaunch(c.args, work_, c.environment);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
}

// A line that cannot be used costs only its drive: a run on another drive
// goes on, one that needs it says why, and --mounts lists it with its
// reason and folder as written.
TEST_F(HostProgram, LosesOnlyTheDriveOfABadLine) {
    const std::string config = scratch_.path() + "/two.conf";
    write_file(config, "[autoexec]\nmount c " + root_ + "\nmount e .\nmount f $HOME/dos\n");
    ProgramResult result = run_mklaunch({"--conf", config, "C:\\ART\\LOGO.ANS"}, work_);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(exists(script_path_));

    result = run_mklaunch({"--conf", config, "E:\\LOGO.ANS"}, work_);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "mklaunch: drive E: (" + config +
                              ":3) is unusable: a folder relative to wherever DOSBox starts, "
                              "which the run cannot know; name it with -m\n");

    result = run_mklaunch({"--conf", config, "--mounts"}, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out,
              "C: " + root_ + "  from " + config + ":2\nE: .  from " + config +
                  ":3  (unusable: a folder relative to wherever DOSBox starts, which the run "
                  "cannot know; name it with -m)\nF: $HOME/dos  from " +
                  config +
                  ":4  (unusable: DOSBox does not expand $HOME, so this names a folder '$HOME' "
                  "relative to wherever DOSBox starts; write ~ for the home folder)\n");

    const std::string elsewhere = scratch_.path() + "/ELSEWHERE";
    make_dirs(elsewhere);
    result = run_mklaunch({"--conf", config, "X.ANS"}, elsewhere);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("mklaunch: the working folder " + elsewhere + kComeBack +
                                   "; drive E: (" + config + ":3) is unusable: ",
                               0),
              0U)
        << result.err;
    EXPECT_NE(result.err.find("; drive F: ("), std::string::npos) << result.err;
}

// DOSBox follows a link inside a mounted folder as a folder of its own, so
// a file through it, and a run from inside it, take the path as given.
TEST_F(HostProgram, FollowsLinksInsideAMountAsDosboxDoes) {
    const std::string big = scratch_.path() + "/big";
    make_dirs(big + "/PICS/MENU");
    ASSERT_EQ(symlink(big.c_str(), (root_ + "/EXT").c_str()), 0);
    ProgramResult result = run({"-f", "../EXT/PICS/O.ANS"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(script_path_), script({"C:", "cd \\EXT\\PICS", "korvid O.ANS"}));

    // The shell's cd leaves $PWD on the path through the link.
    const std::string linked = root_ + "/EXT/PICS/MENU";
    result = run_program({"sh", "-c", "cd \"$1\" && exec \"$0\" -m \"$2\" 'C:\\ART\\LOGO.ANS'",
                          MKLAUNCH_BINARY, linked, "C:" + root_},
                         work_, {"HOME=" + home_});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(big + "/PICS/MENU/PROCESS.BAT"),
              launcher_script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\EXT\\PICS\\MENU"}));

    // Inside a mount as given, the path is taken as given, even where its
    // resolved form lies on another drive.
    const std::string long_link = root_ + "/LongerLink";
    ASSERT_EQ(symlink(big.c_str(), long_link.c_str()), 0);
    result = run({"-m", "D:" + big, "-f", "../LongerLink/PICS/O.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "mklaunch: 'LongerLink" + std::string(kNotDosName));
    result = run({"-m", "D:" + big, "-f", big + "/PICS/O.ANS"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(script_path_), script({"D:", "cd \\PICS", "korvid O.ANS"}));

    // A $PWD that names another folder is not taken.
    result = run_program({MKLAUNCH_BINARY, "-m", "C:" + root_, "C:\\ART\\LOGO.ANS"}, work_,
                         {"HOME=" + home_, "PWD=" + linked});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(script_path_), script({"C:", "cd \\ART", "korvid LOGO.ANS"}));
}

// Without a drive nothing is written, and the message says how to name one
// and where the program looked.
TEST_F(HostProgram, NeedsADriveToWriteAScript) {
    const std::string config = home_ + "/.dosbox/dosbox-0.74-3.conf";
    const std::string hint = "Try 'mklaunch --help' for more information.\n";
    const std::string no_drive =
        "mklaunch: no DOSBox drive is known: name one with -m C:DIR or --conf FILE (";
    struct Case {
        const char* what;
        std::string config_text;  // none when empty
        std::vector<std::string> args;
        std::vector<std::string> environment;
        int status;
        std::string message;
    };
    const std::string relative = scratch_.path() + "/relative.conf";
    write_file(relative, "[autoexec]\nmount c dos\n");
    const Case cases[] = {
        {"no configuration", "", {"X.ANS"}, {}, 2, no_drive + looked_for(home_) + ")\n" + hint},
        {"one without a MOUNT line",
         "[autoexec]\nc:\n",
         {"--mounts"},
         {},
         2,
         no_drive + looked_for(home_, {config}) + ")\n" + hint},
        {"a --conf file without a MOUNT line",
         "",
         {"--conf", "/dev/null", "X.ANS"},
         {},
         2,
         no_drive + "no MOUNT line in --conf's files)\n" + hint},
        {"a --conf file that is not there",
         "",
         {"--conf", scratch_.path() + "/none.conf", "X.ANS"},
         {},
         1,
         "mklaunch: cannot read " + scratch_.path() + "/none.conf: No such file or directory\n"},
        {"a folder relative to where DOSBox starts",
         "",
         {"--conf", relative, "X.ANS"},
         {},
         1,
         "mklaunch: the working folder " + work_ + kComeBack + "; drive C: (" + relative +
             ":2) is unusable: a folder relative to wherever DOSBox starts, which the run cannot "
             "know; name it with -m\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(home_ + "/.dosbox");
        if (!c.config_text.empty()) write_file(config, c.config_text);
        const ProgramResult result = run_mklaunch(c.args, work_, c.environment);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message);
        EXPECT_FALSE(exists(script_path_));
    }
    // -m in place of the relative folder's drive is enough.
    EXPECT_EQ(run_mklaunch({"--conf", relative, "-m", "C:" + root_, "X.ANS"}, work_).status, 0);
}

// A script DOSBox cannot run by name is written, with a warning.
TEST_F(HostProgram, WarnsOfAScriptNameDosboxCannotRun) {
    const std::string warning = " by name: a batch file's name is an 8.3 name ending in .BAT\n";
    make_dirs(work_ + "/SUB");
    struct Case {
        std::string output;
        std::string message;
    };
    const Case cases[] = {
        {"GO.BAT", ""},
        {"go.bat", ""},
        {"SUB/GO.BAT", ""},
        {"GO.TXT", "mklaunch: warning: DOSBox cannot run GO.TXT" + warning},
        {"GO", "mklaunch: warning: DOSBox cannot run GO" + warning},
        {"long launcher name.bat",
         "mklaunch: warning: DOSBox cannot run long launcher name.bat" + warning},
        {"LAUNCHERS.BAT", "mklaunch: warning: DOSBox cannot run LAUNCHERS.BAT" + warning},
        // Names of 8.3 form that DOSBox still does not open as files.
        {"\xc3\x9c"
         "BER.BAT",
         "mklaunch: warning: DOSBox cannot run \xc3\x9c"
         "BER.BAT by name: '\xc3\x9c"
         "BER.BAT' "
         "holds a byte over 0x7F, and DOSBox cannot open a host name with one; rename it\n"},
        {"AUX.BAT",
         "mklaunch: warning: DOSBox cannot run AUX.BAT by name: 'AUX.BAT' is the DOS device AUX: "
         "with any extension, DOS opens the device, not a file; rename it\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        const ProgramResult result = run({"-o", c.output, "C:\\ART\\LOGO.ANS"});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(read_file(work_ + "/" + c.output), script({"C:", "cd \\ART", "korvid LOGO.ANS"}));
        std::filesystem::remove(work_ + "/" + c.output);
    }
}

// -o naming standard output's own file writes where the caller's
// redirection put it: appended to a log, never reopened at its start or cut.
TEST_F(HostProgram, WritesToStandardOutputWhereItAlreadyGoes) {
    const std::string log = work_ + "/run.log";
    const std::string expected = "earlier\n" + script({"C:", "cd \\ART", "korvid LOGO.ANS"});
    for (const char* output : {"-", "/dev/stdout", "/dev/fd/1", "run.log"}) {
        SCOPED_TRACE(output);
        write_file(log, "earlier\n");
        const ProgramResult result =
            run_program({"sh", "-c", "\"$0\" -m \"$1\" -o \"$2\" 'C:\\ART\\LOGO.ANS' >> run.log",
                         MKLAUNCH_BINARY, "C:" + root_, output},
                        work_, {"HOME=" + home_});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read_file(log), expected);
    }
}

TEST_F(HostProgram, StopsAtAUsageError) {
    const std::vector<std::string> cases[] = {
        {"--bogus", "X.ANS"},
        {"-X.ANS"},
        {"A.ANS", "B.ANS"},
        {"-f", "A.ANS", "B.ANS"},
        {"-f", "A.ANS", "-f", "B.ANS"},
        {"-f", ""},
        {"--conf"},
        {"--conf", "", "X"},
        {"-m", root_, "X"},
        {"-m", "C:"},
        {"-m", "1:" + root_, "X"},
        {"-o"},
        {"-o", "", "X"},
        {"-o", "A.BAT", "--output=B.BAT", "X"},
        {"-o", "A.BAT", "-o", "A.BAT", "X"},
        {"-f", "X.ANS", "C:\\X.ANS"},
        {"--mount"},
        {"--output"},
        {"-m", "C:" + root_, "-m", "c:" + root_, "X"},
    };
    for (const std::vector<std::string>& args : cases) {
        SCOPED_TRACE(args[0] + (args.size() > 1 ? " " + args[1] : ""));
        const ProgramResult result = run_mklaunch(args, work_);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find("Try 'mklaunch --help' for more information.\n"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.rfind("mklaunch: ", 0), 0U) << result.err;
        EXPECT_FALSE(exists(script_path_));
    }
}

// An option error names the option as typed, never getopt's code for it.
TEST_F(HostProgram, NamesTheOptionAsTyped) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--mounts=x"}, "--mounts takes no value"},
        {{"--version=1"}, "--version takes no value"},
        {{"--help=x"}, "--help takes no value"},
        {{"--bogus=x"}, "unknown option: --bogus=x"},
        {{"-q"}, "unknown option: -q"},
        {{"--conf"}, "an option wants a value: --conf"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(args[0]);
        const ProgramResult result = run_mklaunch(args, work_);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
                  "mklaunch: " + message + "\nTry 'mklaunch --help' for more information.\n");
    }
}

// Outside text in a message reaches the terminal with no byte it would
// act on, each piece whole however long, with its hint and its newline.
TEST_F(HostProgram, ShowsOutsideTextEscapedAndWhole) {
    const std::string odd_folder = scratch_.path() + "/W\x1B";
    make_dirs(odd_folder);
    const std::string odd_config = scratch_.path() + "/odd.conf";
    write_file(odd_config, "[autoexec]\nmount e " + root_ + "/N\xFF\n");
    const std::string long_option = "--" + std::string(100'000, 'x') + "\x9B";
    struct Case {
        std::vector<std::string> args;
        std::string dir;
        int status;
        std::string out;
        std::string err;
    };
    const std::string hint = "\nTry 'mklaunch --help' for more information.\n";
    const Case cases[] = {
        {{"--bo\x1B]0;title\x07gus"},
         work_,
         2,
         "",
         "mklaunch: unknown option: '--bo'$'\\x1B'']0;title'$'\\x07''gus'" + hint},
        {{long_option},
         work_,
         2,
         "",
         "mklaunch: unknown option: '" + long_option.substr(0, long_option.size() - 1) +
             "'$'\\x9B'" + hint},
        {{"-m", "Q\xC2\x9B"},
         work_,
         2,
         "",
         "mklaunch: -m wants a drive letter, a colon and a folder (-m C:~/dos), not "
         "'Q'$'\\xC2\\x9B'" +
             hint},
        {{"--conf", scratch_.path() + "/x\x1B.conf"},
         work_,
         1,
         "",
         "mklaunch: cannot read '" + scratch_.path() +
             "/x'$'\\x1B''.conf': No such file or directory\n"},
        {{"-m", "C:" + root_, "X.ANS"},
         odd_folder,
         1,
         "",
         "mklaunch: the working folder '" + scratch_.path() + "/W'$'\\x1B'" + kComeBack + "\n"},
        {{"--conf", odd_config, "--mounts"},
         work_,
         0,
         "E: '" + root_ + "/N'$'\\xFF'  from " + odd_config + ":2  (unusable: '" + root_ +
             "/N'$'\\xFF': cannot mount as drive E: No such file or directory; DOSBox mounts "
             "nothing)\n",
         ""},
        {{"-m", "C:" + root_ + "/ART/\xC3\xBC\x01", "--mounts"},
         work_,
         1,
         "",
         "mklaunch: '" + root_ +
             "/ART/\xC3\xBC'$'\\x01': cannot mount as drive C: No such file "
             "or directory\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0].substr(0, 40));
        const ProgramResult result = run_mklaunch(c.args, c.dir);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    // A warning and then the error, each on a line of its own.
    const std::string too_long = scratch_.path() + "/" + std::string(9000, 'a') + "/X.BAT";
    const ProgramResult result = run({"-o", too_long, "X.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "mklaunch: warning: DOSBox cannot reach " + too_long +
                              ": it is outside every mounted folder\nmklaunch: cannot create " +
                              too_long + ": File name too long\n");
}

// The words that ask about the program, with and without a script there:
// the answer on standard output, status 0, no file created or changed.
TEST_F(HostProgram, AnswersHelpAndVersionWithoutTouchingAFile) {
    struct Case {
        std::vector<std::string> args;
        std::string starts;
    };
    const std::string usage =
        "usage: mklaunch [--dosbox NAME] [--conf FILE]... [-m X:DIR]... [-o FILE]\n";
    const Case cases[] = {
        {{"--help"}, usage},
        {{"-h"}, usage},
        {{"/?", "C:\\ART\\LOGO.ANS"}, usage},
        {{"C:\\ART\\LOGO.ANS", "--help"}, usage},
        {{"--version"}, "mklaunch " MKLAUNCH_VERSION "\n"},
    };
    for (const Case& c : cases) {
        for (const bool script_there : {false, true}) {
            SCOPED_TRACE(c.args[0] + (script_there ? " with a script" : " without a script"));
            if (script_there) write_file(script_path_, "old\r\n");
            const ProgramResult result = run(c.args);
            EXPECT_EQ(result.status, 0);
            EXPECT_EQ(result.out.rfind(c.starts, 0), 0U) << result.out;
            EXPECT_EQ(result.out.find('\r'), std::string::npos) << "Unix text on the host";
            if (script_there) {
                EXPECT_EQ(read_file(script_path_), "old\r\n");
            } else {
                EXPECT_FALSE(exists(script_path_));
            }
            std::filesystem::remove(script_path_);
        }
    }
    EXPECT_EQ(run({"--version"}).out, kVersionText);
    // Every option is in the usage.
    const std::string help = run({"--help"}).out;
    for (const char* option :
         {"--mount=X:DIR", "--file=HOSTPATH", "--output=FILE", "--conf=FILE", "--dosbox=NAME",
          "--mounts", "--help", "--version", "-m,", "-f,", "-o,", "-h,", "--  "}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// /dev/full as the device it should be, every write to it failing as on a
// full disk; a test that needs it is skipped where it is anything else, and
// never creates it.
bool have_dev_full() {
    struct stat status {};
    return stat("/dev/full", &status) == 0 && S_ISCHR(status.st_mode);
}

// NOLINTNEXTLINE(cppcoreguidelines-macro-usage): GTEST_SKIP returns from the test
#define NEEDS_DEV_FULL() \
    if (!have_dev_full()) GTEST_SKIP() << "/dev/full is not a character device here"

TEST_F(HostProgram, FailsWhenItsAnswerCannotBeWritten) {
    NEEDS_DEV_FULL();
    const ProgramResult full =
        run_program({"sh", "-c", "\"$0\" --version > /dev/full", MKLAUNCH_BINARY}, work_);
    EXPECT_EQ(full.status, 1);
}

// An old script's own extended attributes and its ACL go to the new one,
// and its access is not widened: with the ACL, the group bits are its mask,
// which gives the group nothing the ACL did not.
TEST_F(HostProgram, KeepsTheOldScriptsAttributesAndAcl) {
#ifndef MKLAUNCH_CARRIES_ATTRIBUTES
    GTEST_SKIP() << "this build carries no extended attributes";
#endif
    write_file(script_path_, "old\r\n");
    if (!give_attributes(script_path_)) GTEST_SKIP() << "this file system keeps no ACLs";
    const std::string acl = attribute(script_path_, "system.posix_acl_access");
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(read_file(script_path_), script({"C:", "cd \\ART", "korvid LOGO.ANS"}));
    EXPECT_EQ(attribute(script_path_, "user.note"), "kept");
    EXPECT_TRUE(attribute(script_path_, "system.posix_acl_access") == acl) << "the ACL changed";
    struct stat status {};
    ASSERT_EQ(stat(script_path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0660U);
}

TEST_F(HostProgram, ReplacesALongerScriptWholeAndKeepsItsMode) {
    write_file(script_path_, std::string(2000, 'x') + "\r\n");
    ASSERT_EQ(chmod(script_path_.c_str(), 0640), 0);
    const ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read_file(script_path_), script({"C:", "cd \\ART", "korvid LOGO.ANS"}));
    struct stat status {};
    ASSERT_EQ(stat(script_path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

// Files the script cannot go to, each with the system's reason: a file
// without write bits (read-only even for root, as on DOS) and a directory
// keep what they are.
TEST_F(HostProgram, SaysWhyTheScriptCannotBeCreated) {
    write_file(script_path_, "old\r\n");
    ASSERT_EQ(chmod(script_path_.c_str(), 0444), 0);
    ProgramResult result = run({"C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "mklaunch: cannot create PROCESS.BAT: Permission denied\n");
    EXPECT_EQ(read_file(script_path_), "old\r\n");

    result = run({"-o", "DIR.BAT", "C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 0);
    make_dirs(work_ + "/SUB.BAT");
    result = run({"-o", "SUB.BAT", "C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "mklaunch: cannot create SUB.BAT: Is a directory\n");
    EXPECT_TRUE(std::filesystem::is_directory(work_ + "/SUB.BAT"));

    result = run({"-o", "NONE/GO.BAT", "C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "mklaunch: cannot create NONE/GO.BAT: No such file or directory\n");
}

// A FIFO would block an ordinary open until a reader came, and with a
// reader the script would vanish into the pipe.
TEST_F(HostProgram, RefusesAFifoAtOnce) {
    ASSERT_EQ(mkfifo(script_path_.c_str(), 0644), 0);
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "with a reader" : "without a reader");
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
        const int reader_fd = reader ? open(script_path_.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        ASSERT_EQ(reader_fd >= 0, reader);
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult result = run_program(
            {"timeout", "5", MKLAUNCH_BINARY, "-m", "C:" + root_, "C:\\ART\\LOGO.ANS"}, work_);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "mklaunch: cannot create PROCESS.BAT: not a regular file or character device\n");
        if (reader) {
            char byte = 0;
            EXPECT_LE(read(reader_fd, &byte, 1), 0) << "the script went into the pipe";
            close(reader_fd);
        }
        struct stat status {};
        ASSERT_EQ(lstat(script_path_.c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
    }
}

// A device named with -o is written in place: a failed write leaves it,
// and the system's links to it, as they were.
TEST_F(HostProgram, LeavesADeviceItCouldNotWrite) {
    NEEDS_DEV_FULL();
    for (const char* output : {"/dev/full", "/dev/stdout"}) {
        SCOPED_TRACE(output);
        const ProgramResult direct =
            run_program({"sh", "-c", "\"$0\" -m \"$1\" -o \"$2\" 'C:\\ART\\LOGO.ANS' > /dev/full",
                         MKLAUNCH_BINARY, "C:" + root_, output},
                        work_, {"HOME=" + home_});
        EXPECT_EQ(direct.status, 1);
        EXPECT_TRUE(have_dev_full()) << "the device was removed";
        struct stat status {};
        ASSERT_EQ(lstat("/dev/stdout", &status), 0) << "the system's link was removed";
    }
    const ProgramResult null = run({"-o", "/dev/null", "C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(null.status, 0);
    struct stat status {};
    ASSERT_EQ(stat("/dev/null", &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// -o never names what the run reads or runs from: a configuration file it
// reads (given with --conf, or DOSBox's own, by any name that is the same
// file) or the program's own file is refused and left as it was. The
// system's empty device is read and written alike.
TEST_F(HostProgram, NeverWritesOverWhatItReadsOrRuns) {
    const std::string config = scratch_.path() + "/my.conf";
    const std::string config_text = "[autoexec]\nmount c " + root_ + "\n";
    write_file(config, config_text);
    ASSERT_EQ(link(config.c_str(), (work_ + "/SAME.BAT").c_str()), 0);
    const std::string own = home_ + "/.dosbox/dosbox-0.74-3.conf";
    write_file(own, config_text);
    const std::string program = scratch_.path() + "/mklaunch";
    write_file(program, read_file(MKLAUNCH_BINARY));
    chmod(program.c_str(), 0755);
    const std::string program_bytes = read_file(program);
    struct Case {
        const char* what;
        std::vector<std::string> argv;
        std::string output;
        std::string reason;
    };
    const std::string kReads = "it is a DOSBox configuration this run reads";
    const Case cases[] = {
        {"--conf's file", {MKLAUNCH_BINARY, "--conf", config, "-o", config}, config, kReads},
        {"another name of it",
         {MKLAUNCH_BINARY, "--conf", config, "-o", "SAME.BAT"},
         "SAME.BAT",
         kReads},
        {"DOSBox's own file", {MKLAUNCH_BINARY, "-o", own}, own, kReads},
        {"the program's own file",
         {program, "-m", "C:" + root_, "-o", program},
         program,
         "it is the file this program runs from"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv = c.argv;
        argv.emplace_back("C:\\ART\\LOGO.ANS");
        const ProgramResult result = run_program(argv, work_, {"HOME=" + home_});
        EXPECT_EQ(result.status, 1);
        // After the warning that DOSBox cannot reach it, where it cannot.
        const std::string refusal = "mklaunch: cannot create " + c.output + ": " + c.reason + "\n";
        EXPECT_EQ(
            result.err.substr(result.err.size() - std::min(result.err.size(), refusal.size())),
            refusal)
            << result.err;
    }
    EXPECT_EQ(read_file(config), config_text);
    EXPECT_EQ(read_file(own), config_text);
    EXPECT_TRUE(read_file(program) == program_bytes) << "the program was written over";
    EXPECT_EQ(names_in(work_), std::vector<std::string>{"SAME.BAT"});

    const ProgramResult null = run({"--conf", "/dev/null", "-o", "/dev/null", "C:\\ART\\LOGO.ANS"});
    EXPECT_EQ(null.status, 0) << null.err;
}

// A script's name that is a symbolic link, in any case, is refused: the
// link and what it points to stay as they were, whether it points to a
// file, to nothing or to a folder.
TEST_F(HostProgram, NeverWritesThroughALink) {
    const std::string target = scratch_.path() + "/precious.txt";
    struct Case {
        const char* link;  // in the working folder
        const char* points_to;
        std::vector<std::string> args;
        const char* name;  // as the message gives it
    };
    const Case cases[] = {
        {"PROCESS.BAT", "file", {}, "PROCESS.BAT"},
        {"process.bat", "file", {}, "process.bat"},
        {"PROCESS.BAT", "nothing", {}, "PROCESS.BAT"},
        {"PROCESS.BAT", "folder", {}, "PROCESS.BAT"},
        {"GO.BAT", "file", {"-o", "GO.BAT"}, "GO.BAT"},
        {"GO.BAT", "file", {"-o", "go.bat"}, "GO.BAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.link) + " to " + c.points_to);
        write_file(target, "mine\n");
        const std::string to = std::string(c.points_to) == "file"     ? target
                               : std::string(c.points_to) == "folder" ? root_ + "/ART"
                                                                      : scratch_.path() + "/none";
        const std::string link = work_ + "/" + c.link;
        ASSERT_EQ(symlink(to.c_str(), link.c_str()), 0);
        std::vector<std::string> args = c.args;
        args.emplace_back("C:\\ART\\LOGO.ANS");
        const ProgramResult result = run(args);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, std::string("mklaunch: cannot create ") + c.name +
                                  ": a symbolic link, which the script is never written through\n");
        std::error_code error;
        EXPECT_EQ(std::filesystem::read_symlink(link, error), to) << "the link was changed";
        EXPECT_EQ(read_file(target), "mine\n");
        EXPECT_EQ(names_in(work_), std::vector<std::string>{c.link});
        EXPECT_EQ(names_in(root_ + "/ART"), std::vector<std::string>{});
        std::filesystem::remove(link);
    }
}

// The text without the lines that a --coverage build's runtime adds about
// its count files ("profiling:...", "libgcov profiling error:...").
std::string without_profiling_lines(const std::string& text) {
    std::string kept;
    for (size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start + 1);
        if (line.find("profiling") == std::string::npos) kept += line;
    }
    return kept;
}

// A configuration that is no file would make the read wait for ever (a
// FIFO with no writer) or read something else: it is refused at once,
// named with what it is, whether given with --conf or reached through the
// user's own file being a link to it.
TEST_F(HostProgram, RefusesAConfigurationThatIsNoFile) {
    const std::string fifo = scratch_.path() + "/fifo.conf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string own = home_ + "/.dosbox/dosbox-0.74-3.conf";
    make_dirs(home_ + "/.dosbox");
    ASSERT_EQ(symlink(fifo.c_str(), own.c_str()), 0);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--conf", fifo, "--mounts"},
         "mklaunch: cannot read " + fifo + ": a FIFO, not a DOSBox configuration file\n"},
        {{"--mounts"},
         "mklaunch: cannot read " + own + ": a FIFO, not a DOSBox configuration file\n"},
        {{"--conf", root_, "--mounts"},
         "mklaunch: cannot read " + root_ + ": a folder, not a DOSBox configuration file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> command{"timeout", "-s", "KILL", "5", MKLAUNCH_BINARY};
        command.insert(command.end(), c.args.begin(), c.args.end());
        const auto start = std::chrono::steady_clock::now();
        const ProgramResult result = run_program(command, work_, {"HOME=" + home_});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.message);
    }
}

// HOME stands for the home folder only when it is an absolute path: a
// relative one would make the working folder the home, and a file planted
// there the user's own configuration. Otherwise the user database gives
// the home, for the configuration's place and for "~" alike; "~user" is
// that user's home, as DOSBox takes it.
TEST_F(HostProgram, TakesHomeOnlyWhenAbsolute) {
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string database_home = user->pw_dir;
    for (const char* own : {"/.dosbox", "/.config/dosbox", "/.config/dosbox-x",
                            "/.var/app/io.github.dosbox-staging"}) {
        if (exists(database_home + own)) {
            GTEST_SKIP() << database_home << own << " exists, and would be read";
        }
    }
    // What the working folder holds for a relative HOME to find.
    write_file(work_ + "/.dosbox/dosbox-0.74-3.conf", "[autoexec]\nmount c " + work_ + "\n");
    make_dirs(work_ + "/~/dos");
    std::error_code error;
    const std::string resolved_home = std::filesystem::canonical(database_home, error).string();
    // A HOME longer than a path may be is passed over as a relative one is.
    const std::string too_long = "/" + std::string(5000, 'h');
    for (const std::string& home : {std::string(), std::string("."), std::string(".dosbox/.."),
                                    too_long, std::string("unset")}) {
        SCOPED_TRACE("HOME=" + home.substr(0, 20));
        const std::vector<std::string> environment =
            home == "unset"
                ? std::vector<std::string>{"env", "-u", "HOME", "-u", "XDG_CONFIG_HOME"}
                : std::vector<std::string>{"env", "-u", "XDG_CONFIG_HOME", "HOME=" + home};
        std::vector<std::string> command = environment;
        command.insert(command.end(), {MKLAUNCH_BINARY, "--mounts"});
        ProgramResult result = run_program(command, work_);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err,
                  "mklaunch: no DOSBox drive is known: name one with -m C:DIR or --conf FILE (" +
                      looked_for(database_home) +
                      ")\nTry 'mklaunch --help' for more information.\n");

        command = environment;
        command.insert(command.end(), {MKLAUNCH_BINARY, "-m", "C:~", "--mounts"});
        result = run_program(command, work_);
        if (error) {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(
                result.err.rfind("mklaunch: " + database_home + ": cannot mount as drive C: ", 0),
                0U)
                << result.err;
        } else {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_EQ(result.out, "C: " + resolved_home + "  from -m\n");
        }
    }

    const passwd* root = getpwnam("root");
    ASSERT_NE(root, nullptr);
    const std::string root_home = std::filesystem::canonical(root->pw_dir, error).string();
    if (!error) {
        const ProgramResult result = run_mklaunch({"-m", "E:~root", "--mounts"}, work_);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.out, "E: " + root_home + "  from -m\n");
    }
    const ProgramResult result = run_mklaunch({"-m", "E:~no-such-user/dos", "--mounts"}, work_);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "mklaunch: ~no-such-user/dos: cannot mount as drive E: there is no such user\n");
}

// Folders longer than a message holds: a MOUNT line is refused, naming
// its line, never cut into another folder; --mounts shows every drive
// whole, however long its folder.
TEST_F(HostProgram, CutsNoFolderShort) {
    make_dirs(root_ + "/REAL/SUB");
    const std::string config = scratch_.path() + "/long.conf";
    write_file(config, "[autoexec]\nmount c " + root_ + "/REAL" + std::string(9000, '/') + "SUB\n");
    ProgramResult result = run_mklaunch({"--conf", config, "--mounts"}, work_);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "mklaunch: " + config +
                              ":2: a word of this mount line is longer than a host path can be\n");

    // Four folders of about 3,000 bytes each.
    std::vector<std::string> args;
    std::string expected;
    for (const char letter : {'D', 'E', 'F', 'G'}) {
        std::string folder = root_ + "/" + letter;
        while (folder.size() < 3000) folder += "/" + std::string(200, letter);
        make_dirs(folder);
        args.insert(args.end(), {"-m", std::string(1, letter) + ":" + folder});
        expected += std::string(1, letter) + ": " + folder + "  from -m\n";
    }
    args.emplace_back("--mounts");
    result = run_mklaunch(args, work_);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, expected);
}

// Two runs at once in one folder, each writing its own script: each
// leaves one whole script there, the last one put in place winning, and
// nothing else.
TEST_F(HostProgram, LeavesOneWholeScriptWhenTwoRunAtOnce) {
    constexpr int kFolders = 300;
    make_dirs(root_ + "/PICS");
    std::string folders;
    for (int i = 0; i < kFolders; ++i) {
        make_dirs(work_ + "/R" + std::to_string(i));
        folders += " R" + std::to_string(i);
    }
    const ProgramResult result =
        run_program({"sh", "-c",
                     "status=0; for dir in $2; do\n"
                     "  (cd \"$dir\" && \"$0\" -m \"$1\" 'C:\\ART\\A.ANS') & first=$!\n"
                     "  (cd \"$dir\" && \"$0\" -m \"$1\" 'C:\\PICS\\LONGER.TXT') & second=$!\n"
                     "  wait $first || status=1; wait $second || status=1\n"
                     "done; exit $status",
                     MKLAUNCH_BINARY, "C:" + root_, folders},
                    work_, {"HOME=" + home_});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string first = launcher_script({"C:", "cd \\ART", "korvid A.ANS", "C:"});
    const std::string second = launcher_script({"C:", "cd \\PICS", "korvid LONGER.TXT", "C:"});
    for (int i = 0; i < kFolders; ++i) {
        const std::string dir = work_ + "/R" + std::to_string(i);
        SCOPED_TRACE(dir);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{"PROCESS.BAT"});
        const std::string back = "cd \\WORK\\R" + std::to_string(i) + "\r\n";
        const std::string script = read_file(dir + "/PROCESS.BAT");
        EXPECT_TRUE(script == first + back || script == second + back) << script;
    }
}

// The program run in dir as an unprivileged user: as nobody where the
// tests run as root, else as the user who runs them. Everything it uses
// lies where that user can reach it: its own copy of the program too.
class HostProgramUnprivileged : public ::testing::Test {
protected:
    void SetUp() override {
        MKLAUNCH_NEEDS("prlimit", "setpriv");
        make_dirs(work_);
        make_dirs(root_ + "/ART");
        std::filesystem::copy_file(MKLAUNCH_BINARY, program_);
        for (const std::string& dir : {root_, work_}) ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    }

    [[nodiscard]] ProgramResult run(std::vector<std::string> command,
                                    const std::string& dir) const {
        std::vector<std::string> prefix;
        if (geteuid() == 0)
            prefix = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        command.insert(command.begin(), prefix.begin(), prefix.end());
        return run_program(command, dir, {"HOME=" + scratch_.path()});
    }

    [[nodiscard]] std::vector<std::string> mklaunch(const std::vector<std::string>& args) const {
        std::vector<std::string> command{program_, "-m", "C:" + root_};
        command.insert(command.end(), args.begin(), args.end());
        return command;
    }

    const ScratchDir scratch_{ScratchDir::Reach::kEveryone};
    const std::string root_ = scratch_.path() + "/DOS";
    const std::string work_ = root_ + "/WORK";
    const std::string program_ = scratch_.path() + "/mklaunch";
    const std::string script_ =
        launcher_script({"C:", "cd \\ART", "korvid LOGO.ANS", "C:", "cd \\WORK"});
};

// A write past a file-size limit fails as a full disk would, reported, and
// never kills the run half done: a new script is not there, an old one is
// left as it was, and a log that standard output appends to keeps what it
// held, followed at most by what the run wrote.
// In a folder everyone may write, another user's script, which the new
// one could not be given to, is refused and left as it was; the user's
// own is replaced.
TEST_F(HostProgramUnprivileged, LeavesAnotherUsersScript) {
    if (geteuid() != 0) GTEST_SKIP() << "only root makes a file of another user's here";
    const std::string script = work_ + "/PROCESS.BAT";
    write_file(script, "root's\r\n");
    ASSERT_EQ(chmod(script.c_str(), 0644), 0);
    ProgramResult result = run(mklaunch({"C:\\ART\\LOGO.ANS"}), work_);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(without_profiling_lines(result.err),
              "mklaunch: cannot create PROCESS.BAT: it belongs to root, and a new script could "
              "not be theirs: Permission denied\n");
    EXPECT_EQ(read_file(script), "root's\r\n");
    EXPECT_EQ(names_in(work_), std::vector<std::string>{"PROCESS.BAT"});

    ASSERT_EQ(chown(script.c_str(), 65534, 65534), 0);
    result = run(mklaunch({"C:\\ART\\LOGO.ANS"}), work_);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read_file(script), script_);
}

TEST_F(HostProgramUnprivileged, FailsWholeAtAFileSizeLimit) {
    const std::string script_path = work_ + "/PROCESS.BAT";
    const std::string old =
        "echo off\r\ncls\r\nC:\r\ncd \\PICS\r\nkorvid PIC.ANS" + std::string(60, ' ') + "\r\n";
    for (const bool old_script : {false, true}) {
        for (const char* limit : {"--fsize=20", "--fsize=40"}) {
            SCOPED_TRACE(std::string(limit) + (old_script ? ", an old script" : ", a new one"));
            if (old_script) {
                // The user's own script: another user's is not replaced.
                write_file(script_path, old);
                ASSERT_EQ(chmod(script_path.c_str(), 0666), 0);
                if (geteuid() == 0) {
                    ASSERT_EQ(chown(script_path.c_str(), 65534, 65534), 0);
                }
            }
            std::vector<std::string> command = mklaunch({"C:\\ART\\LOGO.ANS"});
            command.insert(command.begin(), {"prlimit", limit});
            const ProgramResult result = run(command, work_);
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.out, "");
            // A program built with --coverage says at its exit that the
            // limit kept it from writing its counts.
            EXPECT_EQ(without_profiling_lines(result.err),
                      "mklaunch: cannot write PROCESS.BAT: File too large\n");
            EXPECT_EQ(names_in(work_), old_script ? std::vector<std::string>{"PROCESS.BAT"}
                                                  : std::vector<std::string>{});
            if (old_script) {
                EXPECT_EQ(read_file(script_path), old);
            }
            std::filesystem::remove(script_path);
        }
    }

    const std::string log = scratch_.path() + "/log.txt";
    write_file(log, "earlier\n");
    ASSERT_EQ(chmod(log.c_str(), 0666), 0);
    std::vector<std::string> command{"sh", "-c",      "exec \"$@\" >> \"$0\"",
                                     log,  "prlimit", "--fsize=28"};
    const std::vector<std::string> program = mklaunch({"-o", "-", "C:\\ART\\LOGO.ANS"});
    command.insert(command.end(), program.begin(), program.end());
    const ProgramResult result = run(command, work_);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(without_profiling_lines(result.err),
              "mklaunch: cannot write standard output: File too large\n");
    EXPECT_EQ(read_file(log), "earlier\n" + script_.substr(0, 20));
}

// Folders the run may not change: one it cannot create a file in is
// refused, and its old script, writable as it is, is left as it was; one it
// cannot list is refused, since a script of another case there cannot be
// looked for, and no second script is made beside it.
TEST_F(HostProgramUnprivileged, RefusesAFolderItCannotCreateInOrList) {
    struct Case {
        const char* what;
        const char* old_name;
        mode_t mode;
        std::string message;
    };
    const Case cases[] = {
        {"no write permission", "PROCESS.BAT", 0555,
         "mklaunch: cannot create PROCESS.BAT: Permission denied\n"},
        {"no read permission", "process.bat", 0333,
         "mklaunch: cannot create PROCESS.BAT: its folder cannot be listed, so a script of "
         "another case there cannot be looked for: Permission denied\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir = work_ + "/LOCKED";
        make_dirs(dir);
        const std::string old = dir + "/" + c.old_name;
        write_file(old, "old\r\n");
        ASSERT_EQ(chmod(old.c_str(), 0666), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.mode), 0);
        const ProgramResult result = run(mklaunch({"C:\\ART\\LOGO.ANS"}), dir);
        ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
        EXPECT_EQ(result.status, 1);
        // A --coverage build cannot write its counts from there either.
        EXPECT_EQ(without_profiling_lines(result.err), c.message);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{c.old_name});
        EXPECT_EQ(read_file(old), "old\r\n");
        std::filesystem::remove_all(dir);
    }
}

}  // namespace
}  // namespace mklaunch::testing

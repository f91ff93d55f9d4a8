// The releases as packagers and users get them, each from a build of its
// own: the source archive builds and passes its tests offline; two builds
// in differently named folders give the same archives and packages, which
// hold exactly the tracked files; the Debian package is what Debian
// expects; a packager's compiler flags never reach the DOS programs; and a
// test whose program is missing says so.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/support/tools.h"
#include "tests/support/version_text.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

// Runs a shell command line with its arguments as $0, $1, ..., standard
// error joined to standard output.
ProgramResult shell(const std::string& script, const std::vector<std::string>& arguments,
                    const std::string& dir = ".",
                    const std::vector<std::string>& environment = {}) {
    std::vector<std::string> argv{"sh", "-c", script + " 2>&1"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program(argv, dir, environment);
}

// The last lines of a long output, for a failure message.
std::string tail(const std::string& out) {
    return out.size() > 4000 ? out.substr(out.size() - 4000) : out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = 0; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

std::set<std::string> set_of(const std::vector<std::string>& lines) {
    return {lines.begin(), lines.end()};
}

const std::string kTop = "mklaunch-" MKLAUNCH_VERSION;

// The files in a source archive, from inside its one top folder.
std::set<std::string> archive_files(const std::string& archive) {
    const ProgramResult listed = run_program({"tar", "-tzf", archive}, ".");
    EXPECT_EQ(listed.status, 0);
    std::set<std::string> files;
    for (const std::string& path : lines_of(listed.out)) {
        EXPECT_EQ(path.rfind(kTop + "/", 0), 0U) << "outside the one top folder: " << path;
        if (path.back() != '/') files.insert(path.substr(kTop.size() + 1));
    }
    return files;
}

#ifdef MKLAUNCH_COM
// The files in the SOURCES.ZIP of a FreeDOS package.
std::set<std::string> freedos_sources(const std::string& package, const std::string& scratch) {
    const ProgramResult listed =
        shell("unzip -p \"$0\" SOURCE/MKLAUNCH/SOURCES.ZIP > \"$1\" && unzip -Z1 \"$1\"",
              {package, scratch + "/SOURCES.ZIP"});
    EXPECT_EQ(listed.status, 0) << listed.out;
    return set_of(lines_of(listed.out));
}
#endif

// The command line that configures source in build with the extra cmake
// arguments, for shell() with values: source and build as $0 and $1, then
// each argument.
std::string configure_line(const std::string& source, const std::string& build,
                           const std::vector<std::string>& arguments,
                           std::vector<std::string>& values) {
    std::string line = "cmake -S \"$0\" -B \"$1\"";
    values = {source, build};
    for (const std::string& argument : arguments) {
        values.push_back(argument);
        line += " \"$" + std::to_string(values.size() - 1) + "\"";
    }
    return line;
}

// A folder in scratch for the temporary files of the programs a test runs
// (dpkg-shlibdeps, lintian), so that none is left in the TMPDIR of the
// tests themselves.
std::string temporary_folder(const std::string& scratch) {
    std::string tmp = scratch + "/tmp";
    make_dirs(tmp);
    std::filesystem::permissions(tmp, std::filesystem::perms::owner_all);
    return tmp;
}

// Configures and builds source in build with the extra cmake arguments and
// environment, then the given targets; true when all of it worked. The
// build's programs keep their temporary files in the build folder.
bool build_tree(const std::string& source, const std::string& build,
                const std::vector<std::string>& arguments, std::vector<std::string> environment,
                const std::string& targets) {
    environment.push_back("TMPDIR=" + temporary_folder(build));
    std::vector<std::string> values;
    std::string script = configure_line(source, build, arguments, values);
    script += " && cmake --build \"$1\" -j\"$(nproc)\"";
    if (!targets.empty()) script += " && cmake --build \"$1\" --target " + targets;
    const ProgramResult built = shell(script, values, ".", environment);
    EXPECT_EQ(built.status, 0) << tail(built.out);
    return built.status == 0;
}

// Runs a build's tests, with a temporary folder of their own that they
// must leave empty.
void expect_tests_pass(const std::string& build, const std::string& scratch) {
    const std::string tmp = temporary_folder(scratch);
    const ProgramResult tested = shell("cd \"$0\" && ctest -j\"$(nproc)\" --output-on-failure",
                                       {build}, ".", {"TMPDIR=" + tmp});
    EXPECT_EQ(tested.status, 0) << tail(tested.out);
    EXPECT_NE(tested.out.find("100% tests passed"), std::string::npos) << tail(tested.out);
    EXPECT_EQ(names_in(tmp), std::vector<std::string>{}) << "left behind in TMPDIR";
}

// The "make distcheck" habit: the source archive alone, unpacked anywhere,
// configures, builds and passes its tests, with no network to fetch what
// it lacks. It holds the project's files, as SOURCES.ZIP does.
TEST(SourceArchive, BuildsAndPassesItsTestsOnItsOwn) {
    MKLAUNCH_NEEDS("tar", "gzip");
    const std::string archive = std::string(MKLAUNCH_BUILD_DIR) + "/" + kTop + ".tar.gz";
    const std::set<std::string> files = archive_files(archive);
    EXPECT_EQ(files,
              set_of(lines_of(read_file(std::string(MKLAUNCH_BUILD_DIR) + "/source-files.txt"))));
    for (const char* needed : {"CMakeLists.txt", "LICENSE", "README.md", "main/dos/start.S",
                               "doc/MKLAUNCH.TXT", "tests/dos/simdos.S", ".ci/run"}) {
        EXPECT_EQ(files.count(needed), 1U) << needed;
    }

    const ScratchDir scratch;
#ifdef MKLAUNCH_COM
    if (first_missing({"unzip"}).empty()) {
        EXPECT_EQ(freedos_sources(std::string(MKLAUNCH_BUILD_DIR) + "/freedos/MKLAUNCH.ZIP",
                                  scratch.path()),
                  files)
            << "SOURCES.ZIP and the source archive differ";
    }
#endif
    ASSERT_EQ(run_program({"tar", "-xzf", archive}, scratch.path()).status, 0);
    // No network: as root, in a network namespace of its own (a user
    // namespace would make the tests that drop root fail).
    const bool isolated = geteuid() == 0 && run_program({"unshare", "-n", "true"}, ".").status == 0;
    if (!isolated) std::cout << "note: not root, so the archive is built with the network there\n";
    const std::string no_network = isolated ? "unshare -n " : "";
    const auto started = std::chrono::steady_clock::now();
    const std::string tmp = scratch.path() + "/tmp";
    make_dirs(tmp);
    std::filesystem::permissions(tmp, std::filesystem::perms::owner_all);
    const std::string strict = tools_required() ? "ON" : "OFF";
    const ProgramResult built = shell(
        no_network +
            "sh -c 'cmake -S \"$0\" -B \"$1\" -DMKLAUNCH_WERROR=ON -DMKLAUNCH_DISTCHECK=OFF "
            "-DMKLAUNCH_REQUIRE_TEST_TOOLS=\"$2\" && cmake --build \"$1\" -j\"$(nproc)\" && "
            "cd \"$1\" && ctest -j\"$(nproc)\" --output-on-failure' \"$0\" \"$1\" \"$2\"",
        {scratch.path() + "/" + kTop, scratch.path() + "/build", strict}, ".", {"TMPDIR=" + tmp});
    EXPECT_EQ(built.status, 0) << tail(built.out);
    const bool passed =
        built.status == 0 && built.out.find("100% tests passed") != std::string::npos;
    EXPECT_TRUE(passed) << tail(built.out);
    EXPECT_EQ(names_in(tmp), std::vector<std::string>{}) << "left behind in TMPDIR";
    std::cout << (passed ? "the source archive built and passed its tests in "
                         : "the source archive failed to build or to pass its tests, after ")
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                  started)
                     .count()
              << " s\n";
}

// The Debian package's name, files and fields, the packaged program run
// where dpkg-deb unpacked it, and no lintian error or warning, pedantic.
void expect_debian_package(const std::string& package, const std::string& scratch) {
    const std::string architecture =
        lines_of(run_program({"dpkg", "--print-architecture"}, ".").out).at(0);
    EXPECT_EQ(std::filesystem::path(package).filename().string(),
              "mklaunch_" MKLAUNCH_VERSION "_" + architecture + ".deb");

    const ProgramResult contents = run_program({"dpkg-deb", "-c", package}, ".");
    ASSERT_EQ(contents.status, 0);
    std::set<std::string> files;
    for (const std::string& line : lines_of(contents.out)) {
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
        if (line[0] == '-') files.insert(line.substr(line.rfind(" ./") + 3));
    }
    std::set<std::string> expected{
        "usr/bin/mklaunch", "usr/share/man/man1/mklaunch.1.gz", "usr/share/doc/mklaunch/copyright",
        "usr/share/doc/mklaunch/changelog.gz", "usr/share/doc/mklaunch/MKLAUNCH.TXT"};
#ifdef MKLAUNCH_COM
    expected.insert({"usr/share/mklaunch/MKLAUNCH.COM", "usr/share/mklaunch/" MKLAUNCH_ZIP_NAME});
#endif
    EXPECT_EQ(files, expected);

    const auto field = [&](const char* field_name) {
        const ProgramResult shown = run_program({"dpkg-deb", "-f", package, field_name}, ".");
        EXPECT_EQ(shown.status, 0) << field_name;
        return shown.out;
    };
    EXPECT_EQ(field("Package"), "mklaunch\n");
    EXPECT_EQ(field("Version").rfind(MKLAUNCH_VERSION, 0), 0U);
    EXPECT_EQ(field("Section"), "utils\n");
    EXPECT_EQ(field("Architecture"), architecture + "\n");
    EXPECT_NE(field("Depends").find("libc6"), std::string::npos) << "linked dynamically";
    EXPECT_NE(field("Maintainer").find('<'), std::string::npos) << "a name and an address";
    const std::vector<std::string> description = lines_of(field("Description"));
    ASSERT_GE(description.size(), 2U) << "a one-line and an extended description";
    EXPECT_NE(description[0].find("korvid"), std::string::npos);
    for (size_t i = 1; i < description.size(); ++i) {
        EXPECT_EQ(description[i][0], ' ') << description[i];
        EXPECT_LE(description[i].size(), 80U) << description[i];
    }

    const std::string root = scratch + "/root";
    ASSERT_EQ(run_program({"dpkg-deb", "-x", package, root}, ".").status, 0);
    EXPECT_EQ(run_program({root + "/usr/bin/mklaunch", "--version"}, ".").out, kVersionText);
    // FILES names the installed program, with groff's break points ("\:").
    const std::string page =
        run_program({"gzip", "-dc", root + "/usr/share/man/man1/mklaunch.1.gz"}, ".").out;
    EXPECT_NE(page.find("/\\:\\%usr/\\:\\%share/\\:\\%mklaunch/\\:\\%MKLAUNCH.COM"),
              std::string::npos)
        << "FILES names the installed program";
#ifdef MKLAUNCH_COM
    EXPECT_EQ(read_file(root + "/usr/share/mklaunch/MKLAUNCH.COM"), read_file(MKLAUNCH_COM));
#endif

    const ProgramResult checked = shell(
        std::string("lintian --pedantic ") + (geteuid() == 0 ? "--allow-root " : "") + "\"$0\"",
        {package}, ".", {"TMPDIR=" + temporary_folder(scratch)});
    std::cout << "lintian --pedantic: " << (checked.out.empty() ? "no tags\n" : checked.out);
    EXPECT_EQ(checked.status, 0) << checked.out;
    for (const std::string& line : lines_of(checked.out)) {
        EXPECT_NE(line.rfind("E: ", 0), 0U) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0U) << line;
    }
}

// Two builds of one tree, in folders named as debhelper and CLion name
// theirs, with a stray file and an editor's folder lying about: the same
// SOURCE_DATE_EPOCH gives the same bytes in every archive and package, and
// the source lists are exactly the tracked files.
TEST(Releases, AreTheSameFromAnyFolderAndHoldTheTrackedFiles) {
    MKLAUNCH_NEEDS("git", "tar", "gzip", "unzip", "dpkg-deb", "dpkg-shlibdeps", "lintian");
    const ScratchDir scratch;
    const std::string tree = scratch.path() + "/mklaunch/";
    const std::string source = std::string(MKLAUNCH_SOURCE_DIR) + "/";
    for (const std::string& path :
         lines_of(read_file(std::string(MKLAUNCH_BUILD_DIR) + "/source-files.txt"))) {
        const std::string copy = tree + path;
        make_dirs(std::filesystem::path(copy).parent_path());
        std::filesystem::copy_file(source + path, copy);
    }
    const ProgramResult committed = shell(
        "git init -q && git add -A && "
        "git -c user.name=test -c user.email=test@example.org commit -q -m tree && git ls-files",
        {}, tree);
    ASSERT_EQ(committed.status, 0) << committed.out;
    const std::set<std::string> tracked = set_of(lines_of(committed.out));
    write_file(tree + "PROCESS.BAT", "stray\r\n");
    write_file(tree + ".vscode/settings.json", "{}\n");

    const std::vector<std::string> builds{tree + "obj-x86_64-linux-gnu/",
                                          tree + "cmake-build-debug/"};
    for (const std::string& build : builds) {
        ASSERT_TRUE(build_tree(tree, build, {"-DBUILD_TESTING=OFF"},
                               {"SOURCE_DATE_EPOCH=1700000000"}, "package"));
    }
    const std::string architecture =
        lines_of(run_program({"dpkg", "--print-architecture"}, ".").out).at(0);
    const std::string package = "mklaunch_" MKLAUNCH_VERSION "_" + architecture + ".deb";
    std::vector<std::string> artifacts{kTop + ".tar.gz", package};
#ifdef MKLAUNCH_COM
    artifacts.insert(artifacts.end(), {MKLAUNCH_ZIP_NAME, "freedos/MKLAUNCH.ZIP"});
#endif
#ifdef MKLAUNCH_WINDOWS_ZIP_NAME
    artifacts.insert(artifacts.end(), {"mklaunch.exe", MKLAUNCH_WINDOWS_ZIP_NAME});
#endif
    for (const std::string& artifact : artifacts) {
        SCOPED_TRACE(artifact);
        const std::string first = read_file(builds[0] + artifact);
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(first == read_file(builds[1] + artifact)) << "the two builds differ";
    }
    const std::string archive_name = kTop + ".tar.gz";
    for (const std::string& build : builds) {
        SCOPED_TRACE(build);
        EXPECT_EQ(archive_files(build + archive_name), tracked);
#ifdef MKLAUNCH_COM
        EXPECT_EQ(freedos_sources(build + "freedos/MKLAUNCH.ZIP", scratch.path()), tracked);
#endif
    }
    expect_debian_package(builds[0] + package, scratch.path());

    // Files touched, tracked or not, and git's index rewritten ("git
    // status"): the build lists the files again and does nothing else, no
    // configure, no archive packed.
    const ProgramResult again =
        shell("touch README.md PROCESS.BAT && git status > /dev/null && cmake --build \"$0\"",
              {builds[0]}, tree);
    ASSERT_EQ(again.status, 0) << tail(again.out);
    EXPECT_NE(again.out.find("Listing the project's files"), std::string::npos) << tail(again.out);
    EXPECT_EQ(again.out.find("Re-running CMake"), std::string::npos) << tail(again.out);
    EXPECT_EQ(again.out.find("Packing"), std::string::npos) << tail(again.out);
}

// A packager's compiler and flags, here Debian's hardening set, coverage
// and clang++, are the host's: everything builds with them, the tests
// pass, and MKLAUNCH.COM and mklaunch.exe stay the default build's, byte
// for byte, each from its own compiler in its own configuration.
TEST(BuildSwitches, KeepThePackagersFlagsFromTheDosPrograms) {
    struct Flags {
        const char* what;
        std::vector<std::string> environment;
    };
    const Flags sets[] = {
        {"clang++", {"CXX=clang++"}},
        {"hardening",
         {"CXXFLAGS=-g -O2 -fstack-protector-strong -fstack-clash-protection -fcf-protection "
          "-D_FORTIFY_SOURCE=2",
          "LDFLAGS=-Wl,-z,relro -Wl,-z,now"}},
        {"coverage", {"CXXFLAGS=--coverage", "LDFLAGS=--coverage"}},
    };
    for (const Flags& flags : sets) {
        SCOPED_TRACE(flags.what);
        if (std::string(flags.what) == "clang++" && !first_missing({"clang++"}).empty()) {
            if (tools_required()) ADD_FAILURE() << "clang++ is missing";
            continue;
        }
        const ScratchDir scratch;
        const std::string build = scratch.path() + "/build";
        if (!build_tree(MKLAUNCH_SOURCE_DIR, build,
                        {"-DMKLAUNCH_DISTCHECK=OFF", std::string("-DMKLAUNCH_REQUIRE_TEST_TOOLS=") +
                                                         (tools_required() ? "ON" : "OFF")},
                        flags.environment, "")) {
            continue;
        }
#ifdef MKLAUNCH_COM
        EXPECT_TRUE(read_file(build + "/MKLAUNCH.COM") == read_file(MKLAUNCH_COM))
            << "MKLAUNCH.COM differs from the default build's";
#endif
#ifdef MKLAUNCH_EXE
        EXPECT_TRUE(read_file(build + "/mklaunch.exe") == read_file(MKLAUNCH_EXE))
            << "mklaunch.exe differs from the default build's";
#endif
        expect_tests_pass(build, scratch.path());
    }
}

// Configure needs only CMake and a C++ compiler: without GoogleTest the
// tests are left out with a note naming the package, and both programs
// are still built.
TEST(BuildSwitches, BuildBothProgramsWithoutTheTestFramework) {
    const ScratchDir scratch;
    const std::string build = scratch.path() + "/build";
    std::vector<std::string> values;
    const std::string script = configure_line(MKLAUNCH_SOURCE_DIR, build,
                                              {"-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"}, values);
    const ProgramResult built = shell(script + " && cmake --build \"$1\" -j\"$(nproc)\"", values,
                                      ".", {"TMPDIR=" + temporary_folder(scratch.path())});
    ASSERT_EQ(built.status, 0) << tail(built.out);
    EXPECT_NE(built.out.find("The tests are left out: they need GoogleTest (Debian package "
                             "libgtest-dev)"),
              std::string::npos)
        << tail(built.out);
    EXPECT_TRUE(exists(build + "/mklaunch"));
#ifdef MKLAUNCH_COM
    EXPECT_TRUE(read_file(build + "/MKLAUNCH.COM") == read_file(MKLAUNCH_COM));
#endif
    EXPECT_FALSE(exists(build + "/tests/mklaunch_unit_tests"));
}

// A packager's own sanitizers in CMAKE_CXX_FLAGS, with a dynamically
// linked program, which links and runs.
TEST(BuildSwitches, TakeThePackagersOwnSanitizerFlags) {
    const ScratchDir scratch;
    const std::string build = scratch.path() + "/build";
    ASSERT_TRUE(build_tree(MKLAUNCH_SOURCE_DIR, build,
                           {"-DMKLAUNCH_DOS=OFF", "-DBUILD_TESTING=OFF",
                            "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined"},
                           {}, ""));
    const ProgramResult ran =
        run_program({build + "/mklaunch", "-m", "C:.", "C:\\ART\\LOGO.ANS"}, scratch.path());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(read_file(scratch.path() + "/PROCESS.BAT").rfind("echo off\r\ncls\r\nC:\r\n", 0), 0U);
    const ProgramResult linked = run_program({"sh", "-c", "ldd \"$0\"", build + "/mklaunch"}, ".");
    EXPECT_NE(linked.out.find("libasan"), std::string::npos) << linked.out;
}

// MKLAUNCH_PORTABLE_POSIX builds the host program on POSIX's own calls, as
// a system without Linux's gets it: none of Linux's is imported, and the
// host suites pass on them.
TEST(BuildSwitches, BuildTheHostOnPosixCallsAlone) {
    const ScratchDir scratch;
    const std::string build = scratch.path() + "/build";
    ASSERT_TRUE(build_tree(MKLAUNCH_SOURCE_DIR, build,
                           {"-DMKLAUNCH_PORTABLE_POSIX=ON", "-DMKLAUNCH_DOS=OFF",
                            "-DMKLAUNCH_WINDOWS=OFF", "-DMKLAUNCH_DISTCHECK=OFF"},
                           {}, ""));
    const ProgramResult imported =
        run_program({"sh", "-c", "nm -D \"$0\"", build + "/mklaunch"}, ".");
    ASSERT_EQ(imported.status, 0) << imported.err;
    for (const char* linux_only : {" getdents64", " renameat2", " fsetxattr"}) {
        EXPECT_EQ(imported.out.find(linux_only), std::string::npos) << linux_only;
    }
    EXPECT_NE(imported.out.find(" readdir"), std::string::npos) << imported.out;
    expect_tests_pass(build, scratch.path());
}

// Where the DOS compiler (MKLAUNCH_DOS_CXX) cannot build the DOS programs
// (it is not there, is a g++ for another processor, or lacks a DOS flag),
// they are left out and configure says why; the host program is still
// there to build.
TEST(BuildSwitches, LeaveTheDosProgramOutWhereTheCompilerCannotBuildIt) {
    const ScratchDir scratch;
    // g++ refusing one option, as a g++ for another processor refuses
    // -m16 and one before GCC 12 refuses -Oz.
    const auto refusing = [&](const std::string& option) {
        std::string path = scratch.path() + "/g++-without" + option;
        write_file(path, "#!/bin/sh\nfor a in \"$@\"; do [ \"$a\" = " + option +
                             " ] && { echo \"g++: error: unrecognized command-line option '" +
                             option + "'\" >&2; exit 1; }; done\nexec g++ \"$@\"\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    struct Case {
        const char* what;
        std::string compiler;
        std::string reason;
    };
    const std::string missing = scratch.path() + "/no-g++";
    const Case cases[] = {
        {"no g++", missing,
         "it needs g++, and " + missing + " is not there (-DMKLAUNCH_DOS_CXX=...)"},
        {"a g++ for another processor", refusing("-m16"),
         "its compiler cannot build 16-bit code: g++: error: unrecognized command-line option "
         "'-m16'"},
        {"a g++ without -Oz", refusing("-Oz"),
         "its compiler cannot build 16-bit code: g++: error: unrecognized command-line option "
         "'-Oz'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string build = scratch.path() + "/build-" + std::to_string(&c - cases);
        const std::vector<std::string> arguments{"-DBUILD_TESTING=OFF",
                                                 "-DMKLAUNCH_DOS_CXX=" + c.compiler};
        std::vector<std::string> values;
        const std::string script = configure_line(MKLAUNCH_SOURCE_DIR, build, arguments, values);
        const ProgramResult configured =
            shell(script + " && cmake --build \"$1\" --target help", values);
        ASSERT_EQ(configured.status, 0) << tail(configured.out);
        EXPECT_NE(configured.out.find("MKLAUNCH.COM is left out: " + c.reason), std::string::npos)
            << tail(configured.out);
        EXPECT_EQ(configured.out.find("dos_programs"), std::string::npos);
        EXPECT_NE(configured.out.find("... mklaunch\n"), std::string::npos);
    }
}

// With a program hidden from PATH, a test that needs it is skipped and
// says which program, and CTest counts the skip as one; where every
// program is required, the same test fails.
TEST(TestTools, SkipWhereAProgramIsMissingAndFailWhereEveryOneIsRequired) {
    struct Case {
        const char* hidden;
        const char* suite;   // a test program in the build's tests folder
        const char* filter;  // its tests that need the program
    };
    const Case cases[] = {
        {"groff", "mklaunch_install_tests", "Install.*"},
#ifdef MKLAUNCH_COM
        {"dosbox", "mklaunch_dosbox_tests", "DosVersion.*"},
        {"mformat", "mklaunch_dos_program_tests", "DosProgram.WritesTheScriptForEachCommandLine"},
        {"unzip", "mklaunch_release_tests", "FreeDosPackage.UnpacksUnderDosDir"},
#endif
        {"lintian", "mklaunch_package_tests", "Releases.*"},
        {"dpkg-deb", "mklaunch_package_tests", "Releases.*"},
    };
    const ScratchDir scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hidden);
        // A PATH of links to every program on this one but the hidden one.
        const std::string bin = scratch.path() + "/bin-" + c.hidden;
        make_dirs(bin);
        const ProgramResult linked = shell(
            "IFS=:; for dir in $PATH; do for p in \"$dir\"/*; do n=${p##*/}; "
            "[ \"$n\" = \"$1\" ] || [ -e \"$0/$n\" ] || ln -s \"$p\" \"$0/$n\"; done; done",
            {bin, c.hidden});
        ASSERT_EQ(linked.status, 0) << linked.out;
        const std::string program = std::string(TEST_PROGRAMS_DIR) + "/" + c.suite;
        for (const bool required : {false, true}) {
            SCOPED_TRACE(required ? "every program required" : "skips allowed");
            const ProgramResult ran =
                run_program({program, std::string("--gtest_filter=") + c.filter}, scratch.path(),
                            {"PATH=" + bin,
                             std::string("MKLAUNCH_REQUIRE_TEST_TOOLS=") + (required ? "1" : "0")});
            const std::string said = ran.out + ran.err;
            EXPECT_NE(said.find(c.hidden), std::string::npos) << tail(said);
            if (required) {
                EXPECT_NE(ran.status, 0) << tail(said);
                EXPECT_NE(said.find(std::string(c.hidden) + " is missing"), std::string::npos);
            } else {
                EXPECT_EQ(ran.status, 0) << tail(said);
                EXPECT_NE(said.find("[  SKIPPED ]"), std::string::npos) << tail(said);
                EXPECT_NE(said.find(std::string(c.hidden) + " is not installed"),
                          std::string::npos);
            }
        }
    }
    // CTest shows GoogleTest's skips as skips.
    const ProgramResult listed =
        shell("cd \"$0\" && ctest --show-only=json-v1 -R Install", {MKLAUNCH_BUILD_DIR});
    ASSERT_EQ(listed.status, 0);
    EXPECT_NE(listed.out.find("SKIP_REGULAR_EXPRESSION"), std::string::npos) << tail(listed.out);
}

}  // namespace
}  // namespace mklaunch::testing

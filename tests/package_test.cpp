// The packages CPack makes from this build, and the build switches a
// packager sets: the source archive builds and passes its own tests in a
// scratch folder without network; the Debian package holds what it should
// and passes lintian.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/support/version_text.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

// Runs a shell command line with its arguments as $0, $1, ..., standard
// error joined to standard output.
ProgramResult shell(const std::string& script, const std::vector<std::string>& arguments,
                    const std::string& dir = ".") {
    std::vector<std::string> argv{"sh", "-c", script + " 2>&1"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return run_program(argv, dir);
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

// Makes the package of the given CPack configuration in dir; returns its path.
std::string make_package(const char* config, const std::string& dir, const std::string& suffix) {
    const ProgramResult made =
        shell("\"$0\" --config \"$1\" -B \"$2\"",
              {CPACK_COMMAND, std::string(MKLAUNCH_BUILD_DIR) + "/" + config, dir});
    EXPECT_EQ(made.status, 0) << tail(made.out);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix) {
            return entry.path().string();
        }
    }
    ADD_FAILURE() << "no *" << suffix << " in " << dir << ":\n" << tail(made.out);
    return "";
}

#ifdef MKLAUNCH_DISTCHECK
// The "make distcheck" habit: the source archive alone, unpacked anywhere,
// configures, builds and passes its tests, with no network to fetch what
// it lacks. The FreeDOS package's SOURCES.ZIP holds the same files.
TEST(SourceArchive, BuildsAndPassesItsTestsOnItsOwn) {
    const ScratchDir scratch;
    const std::string archive = make_package("CPackSourceConfig.cmake", scratch.path(), ".tar.gz");
    ASSERT_FALSE(archive.empty());
    const std::string top = "mklaunch-" MKLAUNCH_VERSION;
    EXPECT_EQ(std::filesystem::path(archive).filename().string(), top + ".tar.gz");

    const ProgramResult listed = run_program({"tar", "-tzf", archive}, ".");
    ASSERT_EQ(listed.status, 0);
    std::set<std::string> files;
    for (const std::string& path : lines_of(listed.out)) {
        ASSERT_EQ(path.rfind(top + "/", 0), 0U) << "outside the one top folder: " << path;
        if (path.back() == '/') continue;
        const std::string inside = path.substr(top.size() + 1);
        EXPECT_EQ(inside.rfind(".git/", 0), std::string::npos) << path;
        EXPECT_EQ(inside.rfind("build", 0), std::string::npos) << path;
        files.insert(inside);
    }
    for (const char* needed : {"CMakeLists.txt", "LICENSE", "README.md", "platform/dos/start.S",
                               "doc/MKLAUNCH.TXT", "tests/dos/simdos.S", ".ci/run"}) {
        EXPECT_EQ(files.count(needed), 1U) << needed;
    }
#ifdef FREEDOS_ZIP
    const ProgramResult sources =
        shell("unzip -p \"$0\" SOURCE/MKLAUNCH/SOURCES.ZIP > \"$1\" && unzip -Z1 \"$1\"",
              {FREEDOS_ZIP, scratch.path() + "/SOURCES.ZIP"});
    ASSERT_EQ(sources.status, 0) << sources.out;
    const std::vector<std::string> zipped = lines_of(sources.out);
    EXPECT_EQ(std::set<std::string>(zipped.begin(), zipped.end()), files)
        << "SOURCES.ZIP and the source archive differ";
#endif

    ASSERT_EQ(run_program({"tar", "-xzf", archive}, scratch.path()).status, 0);
    // Some of its tests run the built program as an unprivileged user.
    std::filesystem::permissions(scratch.path(), std::filesystem::perms(0755));
    // No network: as root, in a network namespace of its own (a user
    // namespace would make the tests that drop root fail).
    const bool isolated = geteuid() == 0 && run_program({"unshare", "-n", "true"}, ".").status == 0;
    if (!isolated) std::cout << "note: not root, so the archive is built with the network there\n";
    const std::string no_network = isolated ? "unshare -n " : "";
    const auto started = std::chrono::steady_clock::now();
    const ProgramResult built =
        shell(no_network +
                  "sh -c 'cmake -S \"$0\" -B \"$1\" -DMKLAUNCH_WERROR=ON "
                  "-DMKLAUNCH_DISTCHECK=OFF && cmake --build \"$1\" -j\"$(nproc)\" && "
                  "ctest --test-dir \"$1\" -j\"$(nproc)\" --output-on-failure' "
                  "\"$0\" \"$1\"",
              {scratch.path() + "/" + top, scratch.path() + "/build"});
    EXPECT_EQ(built.status, 0) << tail(built.out);
    EXPECT_NE(built.out.find("100% tests passed"), std::string::npos) << tail(built.out);
    std::cout << "the source archive built and passed its tests in "
              << std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                                  started)
                     .count()
              << " s\n";
}
#endif

// The Debian package: its name, files and fields, the packaged program
// run where dpkg-deb unpacked it, and no lintian error.
TEST(DebianPackage, HoldsTheProgramItsDocsAndTheDosRelease) {
    const ScratchDir scratch;
    const std::string package = make_package("CPackConfig.cmake", scratch.path(), ".deb");
    ASSERT_FALSE(package.empty());
    const std::string architecture =
        lines_of(run_program({"dpkg", "--print-architecture"}, ".").out).at(0);
    const std::string name = std::filesystem::path(package).filename().string();
    EXPECT_EQ(name.rfind("mklaunch_" MKLAUNCH_VERSION, 0), 0U) << name;
    EXPECT_EQ(name.substr(name.size() - architecture.size() - 5), "_" + architecture + ".deb")
        << name;

    const ProgramResult contents = run_program({"dpkg-deb", "-c", package}, ".");
    ASSERT_EQ(contents.status, 0);
    std::set<std::string> files;
    for (const std::string& line : lines_of(contents.out)) {
        EXPECT_NE(line.find(" root/root "), std::string::npos) << line;
        if (line[0] == '-') files.insert(line.substr(line.rfind(" ./") + 3));
    }
    std::set<std::string> expected{"usr/bin/mklaunch", "usr/share/man/man1/mklaunch.1.gz",
                                   "usr/share/doc/mklaunch/copyright",
                                   "usr/share/doc/mklaunch/changelog.gz"};
#ifdef MKLAUNCH_COM
    expected.insert({"usr/share/mklaunch/MKLAUNCH.COM", "usr/share/mklaunch/MKLAUNCH.ZIP"});
#endif
#ifdef MKLAUNCH_STATIC_PROGRAM
    expected.insert("usr/share/lintian/overrides/mklaunch");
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
    EXPECT_NE(field("Maintainer").find('<'), std::string::npos) << "a name and an address";
    const std::vector<std::string> description = lines_of(field("Description"));
    ASSERT_GE(description.size(), 2U) << "a one-line and an extended description";
    EXPECT_NE(description[0].find("korvid"), std::string::npos);
    for (size_t i = 1; i < description.size(); ++i) {
        EXPECT_EQ(description[i][0], ' ') << description[i];
        EXPECT_LE(description[i].size(), 80U) << description[i];
    }

    const std::string root = scratch.path() + "/root";
    ASSERT_EQ(run_program({"dpkg-deb", "-x", package, root}, ".").status, 0);
    EXPECT_EQ(run_program({root + "/usr/bin/mklaunch", "--version"}, ".").out, kVersionText);
#ifdef MKLAUNCH_COM
    EXPECT_EQ(read_file(root + "/usr/share/mklaunch/MKLAUNCH.COM"), read_file(MKLAUNCH_COM));
#endif

    const ProgramResult checked = shell(
        std::string("lintian ") + (geteuid() == 0 ? "--allow-root " : "") + "\"$0\"", {package});
    std::cout << "lintian: " << (checked.out.empty() ? "no tags\n" : checked.out);
    for (const std::string& line : lines_of(checked.out)) {
        EXPECT_NE(line.rfind("E: ", 0), 0U) << line;
    }
}

// A packager's own switches: the sanitizers in CMAKE_CXX_FLAGS with a
// dynamically linked program, which links and runs.
TEST(BuildSwitches, TakeThePackagersOwnSanitizerFlags) {
    const ScratchDir scratch;
    const std::string build = scratch.path() + "/build";
    const ProgramResult built = shell(
        "cmake -S \"$0\" -B \"$1\" -DMKLAUNCH_STATIC=OFF -DMKLAUNCH_DOS=OFF "
        "-DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS=-fsanitize=address,undefined && "
        "cmake --build \"$1\" --target mklaunch -j\"$(nproc)\"",
        {MKLAUNCH_SOURCE_DIR, build});
    ASSERT_EQ(built.status, 0) << tail(built.out);
    const ProgramResult ran =
        run_program({build + "/mklaunch", "-m", "C:.", "C:\\ART\\LOGO.ANS"}, scratch.path());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(read_file(scratch.path() + "/PROCESS.BAT").rfind("echo off\r\ncls\r\nC:\r\n", 0), 0U);
    const ProgramResult linked = run_program({"sh", "-c", "ldd \"$0\"", build + "/mklaunch"}, ".");
    EXPECT_NE(linked.out.find("libasan"), std::string::npos) << linked.out;
}

// For a processor other than x86 the DOS program is left out, and
// configure says why; the host program is still there to build.
TEST(BuildSwitches, LeaveTheDosProgramOutWhereTheCompilerCannotBuildIt) {
    const ScratchDir scratch;
    const std::string build = scratch.path() + "/build";
    const ProgramResult configured = shell(
        "cmake -S \"$0\" -B \"$1\" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 "
        "-DBUILD_TESTING=OFF && cmake --build \"$1\" --target help",
        {MKLAUNCH_SOURCE_DIR, build});
    ASSERT_EQ(configured.status, 0) << tail(configured.out);
    EXPECT_NE(configured.out.find("MKLAUNCH.COM is left out: it needs"), std::string::npos)
        << tail(configured.out);
#ifdef __GNUC__
#ifndef __clang__
    EXPECT_NE(configured.out.find("it needs a g++ for x86, and the target processor is aarch64"),
              std::string::npos);
#endif
#endif
    EXPECT_EQ(configured.out.find("mklaunch_com"), std::string::npos);
    EXPECT_NE(configured.out.find("... mklaunch\n"), std::string::npos);
}

}  // namespace
}  // namespace mklaunch::testing

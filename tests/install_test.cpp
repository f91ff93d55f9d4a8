// "cmake --install" into a scratch prefix: what lands where, and a manual
// page that groff reads without a warning and that keeps names whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/scratch.h"
#include "tests/support/tools.h"
#include "tests/support/version_text.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

// The names the manual page must never break with a hyphen at a line's end.
constexpr const char* kNames[] = {"mklaunch", "korvid", "PROCESS.BAT", "MKLAUNCH.COM",
                                  "DOSBox",   "dosbox", "process.bat"};

size_t count(const std::string& text, const std::string& word) {
    size_t found = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        ++found;
    }
    return found;
}

// The text with every word that is hyphenated at a line's end joined
// again: the hyphen, the line end and the next line's indent taken out.
std::string join_hyphenated(const std::string& text) {
    std::string joined;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-' && i + 1 < text.size() && text[i + 1] == '\n') {
            i = text.find_first_not_of(' ', i + 2) - 1;
            continue;
        }
        joined += text[i];
    }
    return joined;
}

// Page source as the reader sees it: without groff's break points and
// marks against hyphenation ("\\:", "\\%"), which show nothing, and with
// each "\\-" a '-'.
std::string without_break_points(std::string source) {
    for (size_t at = 0; (at = source.find("\\:", at)) != std::string::npos;) source.erase(at, 2);
    for (size_t at = 0; (at = source.find("\\%", at)) != std::string::npos;) source.erase(at, 2);
    for (size_t at = 0; (at = source.find("\\-", at)) != std::string::npos;) source.erase(at, 1);
    return source;
}

// Renders the page at each width from 60 to 100 columns: joining every
// word hyphenated at a line's end must not give a name more often than
// the page shows it whole.
void expect_names_kept_whole(const std::string& page) {
    for (int width = 60; width <= 100; ++width) {
        const ProgramResult shown =
            run_program({"sh", "-c", "gzip -dc \"$0\" | groff -man -Tascii -P-cbou -rLL=$1n", page,
                         std::to_string(width)},
                        ".");
        ASSERT_EQ(shown.status, 0);
        const std::string joined = join_hyphenated(shown.out);
        for (const char* name : kNames) {
            EXPECT_EQ(count(joined, name), count(shown.out, name))
                << name << " is hyphenated at " << width << " columns:\n"
                << shown.out;
        }
    }
}

TEST(Install, PutsTheProgramItsManualPageAndTheDosRelease) {
    MKLAUNCH_NEEDS("groff");
    const ScratchDir prefix;
    const ProgramResult install =
        run_program({"sh", "-c", "\"$0\" --install \"$1\" --prefix \"$2\" 2>&1", CMAKE_COMMAND_PATH,
                     MKLAUNCH_BUILD_DIR, prefix.path()},
                    ".");
    ASSERT_EQ(install.status, 0) << install.out;

    const std::string program = prefix.path() + "/bin/mklaunch";
    struct stat status {};
    ASSERT_EQ(stat(program.c_str(), &status), 0);
    EXPECT_NE(status.st_mode & 0111, 0U);
    EXPECT_EQ(run_program({program, "--version"}, ".").out, kVersionText);

    // The page is installed gzipped with -9n: no name or time stamp inside,
    // so byte 3 (the flags) is 0 and the time field is zero.
    const std::string page = prefix.path() + "/share/man/man1/mklaunch.1.gz";
    const std::string gzipped = read_file(page);
    ASSERT_GE(gzipped.size(), 10U);
    EXPECT_EQ(gzipped.substr(0, 3), std::string("\x1f\x8b\x08", 3));
    EXPECT_EQ(gzipped.substr(3, 5), std::string(5, '\0')) << "a name or time stamp in the page";
    const std::string source = run_program({"gzip", "-dc", page}, ".").out;
    EXPECT_NE(source.find(".TH MKLAUNCH 1 "), std::string::npos);
    EXPECT_NE(source.find("\"mklaunch " MKLAUNCH_VERSION "\""), std::string::npos);
    EXPECT_NE(source.find("MIT licence"), std::string::npos);
    const ProgramResult groff =
        run_program({"sh", "-c", "gzip -dc \"$0\" | groff -man -ww -z 2>&1", page}, ".");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.out, "") << "groff warnings";
    expect_names_kept_whole(page);

    // The DOS manual and the licence as documents; the Debian files only
    // where the Debian package's component is asked for.
    const std::string doc = prefix.path() + "/share/doc/mklaunch/";
    EXPECT_NE(read_file(doc + "MKLAUNCH.TXT").find("MKLAUNCH " MKLAUNCH_VERSION),
              std::string::npos);
    EXPECT_EQ(read_file(doc + "MKLAUNCH.TXT").find('\r'), std::string::npos) << "Unix text";
    EXPECT_NE(read_file(doc + "LICENSE").find("MIT License"), std::string::npos);
    EXPECT_FALSE(exists(doc + "copyright"));
    EXPECT_FALSE(exists(doc + "changelog.gz"));
    EXPECT_FALSE(exists(prefix.path() + "/share/lintian"));
    const ProgramResult debian =
        run_program({"sh", "-c", "\"$0\" --install \"$1\" --prefix \"$2\" --component debian 2>&1",
                     CMAKE_COMMAND_PATH, MKLAUNCH_BUILD_DIR, prefix.path()},
                    ".");
    ASSERT_EQ(debian.status, 0) << debian.out;
    const std::string copyright = read_file(doc + "copyright");
    EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/"
                              "copyright-format/1.0/\n",
                              0),
              0U);
    EXPECT_NE(copyright.find("\nCopyright: " MKLAUNCH_COPYRIGHT_HOLDERS "\nLicense: Expat\n"),
              std::string::npos);
    EXPECT_NE(copyright.find("\n Permission is hereby granted"), std::string::npos);
    EXPECT_NE(copyright.find("\n .\n"), std::string::npos);
    const std::string changelog = run_program({"gzip", "-dc", doc + "changelog.gz"}, ".").out;
    EXPECT_EQ(changelog.rfind("mklaunch (" MKLAUNCH_VERSION ") ", 0), 0U) << changelog;

    // The manual page names the DOS program where this install put it,
    // whatever prefix the build was configured with (with "\:", groff's
    // break points, after each '/').
    EXPECT_NE(without_break_points(source).find(prefix.path() + "/share/mklaunch/MKLAUNCH.COM"),
              std::string::npos)
        << "FILES";
#ifdef MKLAUNCH_COM
    const std::string share = prefix.path() + "/share/mklaunch/";
    EXPECT_EQ(read_file(share + "MKLAUNCH.COM"), read_file(MKLAUNCH_COM));
    EXPECT_EQ(read_file(share + MKLAUNCH_ZIP_NAME), read_file(MKLAUNCH_ZIP));
    EXPECT_FALSE(read_file(share + MKLAUNCH_ZIP_NAME).empty());
#endif
}

}  // namespace
}  // namespace mklaunch::testing

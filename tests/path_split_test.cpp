/*
 * Checks how a path is cut into drive, directory, name and extension. A table pairs each input
 * with its four expected parts, and one test runs every row through split_path and compares part
 * by part. A second test passes a null pointer, which must give four empty parts. The expected
 * values also fix the length limits: 65 characters of directory, 8 of name, and 4 of extension
 * with its dot.
 */
#include "pathsplit/path_split.h"

#include <gtest/gtest.h>

#include <string>

namespace mklaunch {
namespace {

// A part the path lacks is an empty string. The drive keeps its colon, the directory its
// separators and the extension its dot, so "." is not the same as no extension.
struct SplitCase {
    std::string path;
    std::string drive;
    std::string dir;
    std::string name;
    std::string ext;
};

// Must stay above kCases: globals in one file are initialised in order, and a row would otherwise
// read a string not yet constructed.
const std::string kNineDirs = [] {
    std::string dirs;
    for (int i = 0; i < 9; ++i) dirs += "DIR12345\\";
    return dirs;
}();

// The extension starts at the last dot, so A.B.C gives A.B and .C, but a final "." or ".." belongs
// to the directory.
const SplitCase kCases[] = {
    {"C:\\ART\\LOGO.ANS", "C:", "\\ART\\", "LOGO", ".ANS"},
    {"LOGO.ANS", "", "", "LOGO", ".ANS"},
    {"C:LOGO.ANS", "C:", "", "LOGO", ".ANS"},
    {"C:\\LOGO.ANS", "C:", "\\", "LOGO", ".ANS"},
    {"\\ART\\LOGO.ANS", "", "\\ART\\", "LOGO", ".ANS"},
    {"ART\\LOGO.ANS", "", "ART\\", "LOGO", ".ANS"},
    {"C:/ART/LOGO.ANS", "C:", "/ART/", "LOGO", ".ANS"},
    {"C:\\ART/SUB\\LOGO.ANS", "C:", "\\ART/SUB\\", "LOGO", ".ANS"},
    {"c:\\art\\logo.ans", "c:", "\\art\\", "logo", ".ans"},
    {"C:\\ART\\VERYLONGFILENAME.ANSI", "C:", "\\ART\\", "VERYLONG", ".ANS"},
    {"C:\\ART\\A.B.C", "C:", "\\ART\\", "A.B", ".C"},
    {"C:\\ART\\LOGO.", "C:", "\\ART\\", "LOGO", "."},
    {"C:\\ART\\.HIDDEN", "C:", "\\ART\\", "", ".HID"},
    {"C:\\ART\\.", "C:", "\\ART\\.", "", ""},
    {"C:\\ART\\..", "C:", "\\ART\\..", "", ""},
    {"C:\\ART\\...", "C:", "\\ART\\..", "", "."},
    {"C:\\ART\\..ANS", "C:", "\\ART\\.", "", ".ANS"},
    {"C:\\ART\\LOGO..ANS", "C:", "\\ART\\", "LOGO.", ".ANS"},
    {"C:\\ART\\LOGO.ANS\\", "C:", "\\ART\\LOGO.ANS\\", "", ""},
    {"\\\\SERVER\\SHARE\\X.ANS", "", "\\\\SERVER\\SHARE\\", "X", ".ANS"},
    {"C:..", "C:", "..", "", ""},
    {"..", "", "..", "", ""},
    {".", "", ".", "", ""},
    {"C:\\ART\\*.ANS", "C:", "\\ART\\", "*", ".ANS"},
    {"X:Y:Z.ANS", "X:", "", "Y:Z", ".ANS"},
    {":X.ANS", "", "", ":X", ".ANS"},
    {"A:B", "A:", "", "B", ""},
    {"C:\\ART\\", "C:", "\\ART\\", "", ""},
    {"C:", "C:", "", "", ""},
    // Blanks: only leading ones are dropped; a tab is an ordinary character.
    {"  C:\\ART\\LOGO.ANS", "C:", "\\ART\\", "LOGO", ".ANS"},
    {"\tC:\\X.ANS", "", "\tC:\\", "X", ".ANS"},
    {"LOGO ", "", "", "LOGO ", ""},
    {"LOGO.ANS ", "", "", "LOGO", ".ANS"},
    {"   ", "", "", "", ""},
    {"", "", "", "", ""},
    {"C:\\\x82T\xE9\\\xFF.\x80", "C:", "\\\x82T\xE9\\", "\xFF", ".\x80"},
    // Only the first 80 characters count, so the final component comes from
    // the middle of the text; the directory keeps 65 characters.
    {"C:\\" + kNineDirs + "LOGO.ANS", "C:",
     "\\DIR12345\\DIR12345\\DIR12345\\DIR12345\\DIR12345\\DIR12345\\DIR12345\\D", "DIR12", ""},
    {"C:\\" + std::string(70, 'A') + "\\X.ANS", "C:", "\\" + std::string(64, 'A'), "X", ".ANS"},
};

TEST(SplitPath, SplitsEveryKindOfPath) {
    for (const SplitCase& c : kCases) {
        SCOPED_TRACE("path \"" + c.path + "\"");
        const PathParts parts = split_path(c.path.c_str());
        EXPECT_EQ(parts.drive, c.drive);
        EXPECT_EQ(parts.dir, c.dir);
        EXPECT_EQ(parts.name, c.name);
        EXPECT_EQ(parts.ext, c.ext);
    }
}

TEST(SplitPath, AbsentPathGivesEmptyParts) {
    const PathParts parts = split_path(nullptr);
    // EXPECT_STREQ compares the characters; EXPECT_EQ against a literal would compare addresses.
    EXPECT_STREQ(parts.drive, "");
    EXPECT_STREQ(parts.dir, "");
    EXPECT_STREQ(parts.name, "");
    EXPECT_STREQ(parts.ext, "");
}

}  // namespace
}  // namespace mklaunch

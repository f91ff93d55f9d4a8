// The reasons the script's own check gives for a refusal, in the user's
// words: the character and the name that holds it, wherever it is.
#include "program/refusal.h"

#include <gtest/gtest.h>

#include <string>

#include "host/text.h"

namespace mklaunch {
namespace {

TEST(Refusal, NamesWhatTheScriptsCheckRefused) {
    struct Case {
        const char* target;
        // Written without a drive or leading backslash. It differs from MENU only in the row where
        // the refused name comes from the working directory.
        const char* current_dir;
        std::string expected;
    };
    // The first rows hold characters that a batch line would act on, the last three a drive or
    // folder that cannot be used. Only the path component with the character is quoted, and a
    // control character appears as an escape.
    const Case cases[] = {
        {"C:\\GAMES\\R&MARK\\X.ANS", "MENU", "'&' in 'R&MARK' would change what a batch line does"},
        {"C:\\ART\\A^B.ANS", "MENU", "'^' in 'A^B.ANS' would change what a batch line does"},
        {"C:\\ART\\LOGO.A|S", "MENU", "'|' in 'LOGO.A|S' would change what a batch line does"},
        {"C:\\MY ART\\X.ANS", "MENU", "a blank in 'MY ART' would change what a batch line does"},
        {"C:\\ART\\X\x01.ANS", "MENU",
         "the control character 0x01 in 'X'$'\\x01''.ANS' would change what a batch line does"},
        {"C:\\ART\\X.ANS", "MENU\\Q>X",
         "'>' in 'Q>X' (the working directory) would change what a batch line does"},
        {"1:\\X.ANS", "MENU", "'1:' is not a drive letter"},
        {"\\\\SERVER\\SHARE\\X.ANS", "MENU",
         "'\\\\SERVER\\SHARE\\' is a network name, which cd cannot enter"},
        {"-\\X.ANS", "MENU", "a folder named '-' would make cd go back to the last one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Text message;
        explain_refusal(c.target, 'C', c.current_dir, message);
        // Converted to std::string so that the text itself is compared, and both sides are printed
        // on a mismatch.
        EXPECT_EQ(std::string(message.text()), c.expected);
    }
}

}  // namespace
}  // namespace mklaunch

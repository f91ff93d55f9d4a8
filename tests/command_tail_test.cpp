/*
 * Checks how split_command_tail cuts a DOS command tail into arguments. The tests pass each tail
 * through one helper, which supplies the buffers and returns the arguments as strings to compare
 * with the expected list.
 */
#include "main/dos/command_tail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mklaunch {
namespace {

std::vector<std::string> split(const std::string& tail, size_t max_args = 16) {
    // Exactly the room the splitter may use, so that an overrun shows
    // under the address sanitizer.
    const auto storage = std::make_unique<char[]>(tail.size() + 1);
    std::vector<const char*> args(max_args);
    const size_t count =
        split_command_tail(tail.data(), tail.size(), storage.get(), args.data(), max_args);
    // Only the first count entries are read, and they are copied into strings before storage is
    // freed on return.
    return {args.begin(), args.begin() + static_cast<std::ptrdiff_t>(count)};
}

TEST(CommandTail, SplitsLikeTheDosStartUpCode) {
    struct Case {
        std::string tail;
        std::vector<std::string> args;
    };
    // A backslash directly before a quote makes it literal and is dropped, so a\\"b gives a\"b,
    // while other backslashes stay. A NUL ends the tail as CR does; that case passes its length,
    // 7, to keep the bytes behind the NUL.
    const Case cases[] = {
        {"", {}},
        {"\r", {}},
        {"   \t \r", {}},
        {" C:\\ART\\LOGO.ANS\r", {"C:\\ART\\LOGO.ANS"}},
        {"  a \t b\r", {"a", "b"}},
        {"ab\"cd\"ef\r", {"ab", "cd", "ef"}},
        {" \"C:\\MY ART\\X.ANS\" other\r", {"C:\\MY ART\\X.ANS", "other"}},
        {"\"a\tb\"\r", {"a\tb"}},
        {"\"\" \"\"\r", {}},
        {"a\\\"b\r", {"a\"b"}},
        {"\"a\\\" b\"\r", {"a\" b"}},
        {"a\\b\\\r", {"a\\b\\"}},
        {"a\\\\\"b\r", {"a\\\"b"}},
        {"a\\\"", {"a\""}},
        // An unclosed quote runs to the closing CR, which is never kept.
        {" \"C:\\ART\\X.ANS\r", {"C:\\ART\\X.ANS"}},
        {" \"a b\r", {"a b"}},
        // Nothing after the closing CR counts.
        {"a\rb\r", {"a"}},
        {std::string("ab\0c d\r", 7), {"ab"}},
        {"\xE9t\xE9\r", {"\xE9t\xE9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tail \"" + c.tail + "\"");
        EXPECT_EQ(split(c.tail), c.args);
    }
}

TEST(CommandTail, StopsAtTheLengthAndTheArgumentLimit) {
    // The cut leaves "abc d" without a CR, so the length alone ends the last argument.
    EXPECT_EQ(split(std::string("abc def\r").substr(0, 5)), (std::vector<std::string>{"abc", "d"}));
    EXPECT_EQ(split(" first second\r", 1), std::vector<std::string>{"first"});
    EXPECT_EQ(split("\"one\"two\r", 1), std::vector<std::string>{"one"});
}

}  // namespace
}  // namespace mklaunch

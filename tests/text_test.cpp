// Text: built whole from pieces of any length, and outside text shown so
// that no byte of it reaches a terminal as a command.
#include "host/text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/memory/memory_host.h"

namespace mklaunch {
namespace {

std::string escaped(std::string_view outside) {
    Text text;
    text.add_escaped(outside);
    return {text.text(), text.size()};
}

std::string quoted(std::string_view outside) {
    Text text;
    text.add_quoted(outside);
    return {text.text(), text.size()};
}

TEST(Text, KeepsEveryPieceWhateverItsLength) {
    const std::string long_piece(100'000, 'a');
    Text text;
    text.add("unknown option: ").add(long_piece).add("\nTry").add_number(42);
    EXPECT_EQ(std::string(text.text(), text.size()), "unknown option: " + long_piece + "\nTry42");
    EXPECT_EQ(std::strlen(text.text()), text.size());
    EXPECT_FALSE(text.incomplete());
    text.cut(7);
    EXPECT_STREQ(text.text(), "unknown");
}

TEST(Text, ShowsOutsideTextAsItIsOrEscapedInQuotes) {
    struct Case {
        std::string_view outside;
        const char* escaped;  // by add_escaped(); add_quoted() alone adds quotes to plain text
    };
    const Case cases[] = {
        {"C:\\DOS\\ART", "C:\\DOS\\ART"},
        {"/home/ann/d\xC3\xBCrer \xF0\x9F\x8E\xA8", "/home/ann/d\xC3\xBCrer \xF0\x9F\x8E\xA8"},
        {"it's", "it's"},
        {"", ""},
        // A name that really holds a backslash and "x1B" stays plain.
        {"a\\x1Bb", "a\\x1Bb"},
        {"a\x1B[31mb", "'a'$'\\x1B''[31mb'"},
        {"\x07", "$'\\x07'"},
        {"\x1B]0;title\x07", "$'\\x1B'']0;title'$'\\x07'"},
        {"tab\there", "'tab'$'\\x09''here'"},
        {"del\x7F", "'del'$'\\x7F'"},
        // A lone C1 byte, and C1 controls as UTF-8 (U+009B, U+0085).
        {"x\x9By", "'x'$'\\x9B''y'"},
        {"x\xC2\x9B\xC2\x85y", "'x'$'\\xC2\\x9B\\xC2\\x85''y'"},
        // U+00A0 is no control; an overlong '/', a surrogate, a sequence
        // cut short and a byte past U+10FFFF are no UTF-8.
        {"\xC2\xA0", "\xC2\xA0"},
        {"\xC0\xAF", "$'\\xC0\\xAF'"},
        {"\xED\xA0\x80", "$'\\xED\\xA0\\x80'"},
        {"\xE2\x82", "$'\\xE2\\x82'"},
        {"\xF4\x90\x80\x80", "$'\\xF4\\x90\\x80\\x80'"},
        // Quotes in an escaped piece stand outside the plain runs.
        {"it's\x1B", "'it'$'\\'''s'$'\\x1B'"},
        {std::string_view("nul\0byte", 8), "'nul'$'\\x00''byte'"},
        {"C:\\DOS\\\x1B", "'C:\\DOS\\'$'\\x1B'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outside));
        EXPECT_EQ(escaped(c.outside), c.escaped);
        const bool plain = escaped(c.outside) == c.outside;
        EXPECT_EQ(quoted(c.outside), plain ? "'" + std::string(c.outside) + "'" : c.escaped);
    }
}

// A path is shown as its system writes paths: '/' stays a byte of a name
// on POSIX, and is '\\' between names on Windows, escaped or not.
TEST(Text, ShowsAPathInTheSystemsForm) {
    struct Case {
        HostSystem system;
        std::string_view path;
        const char* shown;
    };
    const Case cases[] = {
        {HostSystem::kLinux, "/home/ann/dos", "/home/ann/dos"},
        {HostSystem::kLinux, "/a\\b/c", "/a\\b/c"},
        {HostSystem::kWindows, "C:/DOS/ART", "C:\\DOS\\ART"},
        {HostSystem::kWindows, "//srv/share/dos", "\\\\srv\\share\\dos"},
        {HostSystem::kWindows, "C:/A\x1B/B", "'C:\\A'$'\\x1B''\\B'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path));
        memory_host::reset(c.system);
        Text text;
        text.add("at ").add_path(c.path);
        EXPECT_EQ(std::string(text.text(), text.size()), std::string("at ") + c.shown);
    }
    memory_host::reset();
}

}  // namespace
}  // namespace mklaunch

// Text in a fixed buffer, built from pieces without printf; and small
// helpers the program shares: parts of a std::string_view without substr,
// whose range check would pull the C++ runtime library into the program
// for its exception, and comparisons that ignore the case of ASCII
// letters, as systems that ignore case compare names.
#ifndef MKLAUNCH_HOST_TEXT_H
#define MKLAUNCH_HOST_TEXT_H

#include <stddef.h>

#include <algorithm>
#include <string_view>

#include "host/host.h"

namespace mklaunch {

// Text built from pieces, in a buffer that grows as they come, so that no
// piece is ever cut. Outside text (arguments, names, configuration lines)
// goes in through add_escaped() or add_quoted(), so that a byte a terminal
// would act on is shown, never sent.
class Text {
public:
    // The buffer is left unfilled, so that a message costs no zero-fill:
    // only what has been added is ever read.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    Text() { text_[0] = '\0'; }  // cppcheck-suppress uninitMemberVar
    ~Text();
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    Text(Text&&) = delete;
    Text& operator=(Text&&) = delete;

    Text& add(const char* piece, size_t length);
    Text& add(const char* piece);
    Text& add(std::string_view piece) { return add(piece.data(), piece.size()); }
    Text& add(char c) { return add(&c, 1); }
    Text& add_number(size_t number);

    // Adds outside text as it is when it holds only characters a terminal
    // shows; otherwise as add_quoted() does.
    Text& add_escaped(std::string_view outside);

    // Adds outside text between single quotes. Control characters (C0,
    // DEL, C1), a quote and bytes that are not UTF-8 then stand outside
    // them, as \xHH in a $'...' piece, as shells quote them: 'a'$'\x1B''b'.
    // Valid UTF-8 and path separators are shown as they are.
    Text& add_quoted(std::string_view outside);

    // Adds a host path, typed or in the one form, as the system writes
    // paths ('\\' between names on Windows), escaped as add_escaped() does.
    Text& add_path(std::string_view path);

    // Adds the system's text for error.
    Text& add_error(int error) { return add(host::error_text(error)); }
    Text& add_error(Condition condition) { return add_error(host::error_for(condition)); }

    // Starts again with nothing.
    Text& clear() { return cut(0); }

    // Keeps the first size bytes, fewer if it holds fewer.
    Text& cut(size_t size);

    [[nodiscard]] const char* text() const { return text_; }
    [[nodiscard]] size_t size() const { return size_; }

    // Whether memory ran out for a piece, which is then missing.
    [[nodiscard]] bool incomplete() const { return incomplete_; }

private:
    // Whether the buffer has room for more bytes and the closing NUL.
    bool make_room(size_t more);

    char first_[256];
    char* text_ = first_;
    size_t size_ = 0;
    size_t capacity_ = sizeof first_;
    bool incomplete_ = false;
};

// The first count characters of text, or all of it when it is shorter.
inline std::string_view first_of(std::string_view text, size_t count) {
    return {text.data(), std::min(count, text.size())};
}

// What follows the first start characters of text; empty past its end.
inline std::string_view after(std::string_view text, size_t start) {
    start = std::min(start, text.size());
    return {text.data() + start, text.size() - start};
}

// What follows the blanks text begins with.
inline std::string_view without_leading_blanks(std::string_view text) {
    return after(text, std::min(text.find_first_not_of(' '), text.size()));
}

constexpr char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether a and b are the same but for the case of ASCII letters.
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return ascii_upper(x) == ascii_upper(y);
           });
}

}  // namespace mklaunch

#endif

// Small text helpers the program shares: parts of a std::string_view
// without substr, whose range check would pull the C++ runtime library
// into the program for its exception, and comparisons that ignore the
// case of ASCII letters, as systems that ignore case compare names.
#ifndef MKLAUNCH_HOST_TEXT_H
#define MKLAUNCH_HOST_TEXT_H

#include <stddef.h>

#include <algorithm>
#include <string_view>

namespace mklaunch {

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

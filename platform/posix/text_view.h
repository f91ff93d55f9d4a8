// Parts of a std::string_view without substr, whose range check would
// pull the C++ runtime library into the program for its exception.
#ifndef MKLAUNCH_PLATFORM_POSIX_TEXT_VIEW_H
#define MKLAUNCH_PLATFORM_POSIX_TEXT_VIEW_H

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

}  // namespace mklaunch

#endif

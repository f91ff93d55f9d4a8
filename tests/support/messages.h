// What the program writes to standard output, as the bytes that arrive.
#ifndef MKLAUNCH_TESTS_SUPPORT_MESSAGES_H
#define MKLAUNCH_TESTS_SUPPORT_MESSAGES_H

#include <string_view>

namespace mklaunch::testing {

inline constexpr std::string_view kCreateMessage =
    "\r\n\aError encountered trying to create PROCESS.BAT!!\r\n";
inline constexpr std::string_view kWriteMessage =
    "\r\n\aError encountered trying to write PROCESS.BAT!!\r\n";
inline constexpr std::string_view kInvalidMessage =
    "\r\n\aInvalid character in path; PROCESS.BAT not written!!\r\n";

}  // namespace mklaunch::testing

#endif

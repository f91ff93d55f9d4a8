// What the program writes, as the bytes that arrive: its messages on
// standard output and the launcher script.
#ifndef MKLAUNCH_TESTS_SUPPORT_EXPECTED_OUTPUT_H
#define MKLAUNCH_TESTS_SUPPORT_EXPECTED_OUTPUT_H

#include <string>
#include <string_view>
#include <vector>

namespace mklaunch::testing {

inline constexpr std::string_view kCreateMessage =
    "\r\n\aError encountered trying to create PROCESS.BAT!!\r\n";
inline constexpr std::string_view kWriteMessage =
    "\r\n\aError encountered trying to write PROCESS.BAT!!\r\n";
inline constexpr std::string_view kInvalidMessage =
    "\r\n\aInvalid character in path; PROCESS.BAT not written!!\r\n";

// The whole script with the given lines 3 to 7, every line ended by CR LF.
inline std::string launcher_script(const std::vector<std::string>& lines_3_to_7) {
    std::string text = "echo off\r\ncls\r\n";
    for (const std::string& line : lines_3_to_7) text += line + "\r\n";
    return text;
}

}  // namespace mklaunch::testing

#endif

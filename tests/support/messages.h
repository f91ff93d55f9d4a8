// What the program writes to standard output, as the bytes that arrive.
#ifndef MKLAUNCH_TESTS_SUPPORT_MESSAGES_H
#define MKLAUNCH_TESTS_SUPPORT_MESSAGES_H

#include <string>

namespace mklaunch::testing {

inline const std::string kCreateMessage =
    "\r\n\aError encountered trying to create PROCESS.BAT!!\r\n";
inline const std::string kWriteMessage =
    "\r\n\aError encountered trying to write PROCESS.BAT!!\r\n";
inline const std::string kInvalidMessage =
    "\r\n\aInvalid character in path; PROCESS.BAT not written!!\r\n";

}  // namespace mklaunch::testing

#endif

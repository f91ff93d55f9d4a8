// One run of the program: from the target path to the written script and
// the exit status.
#ifndef MKLAUNCH_LAUNCHER_RUN_H
#define MKLAUNCH_LAUNCHER_RUN_H

#include "platform/platform.h"

namespace mklaunch {

// The file the run writes, in the current directory.
constexpr char kScriptFileName[] = "PROCESS.BAT";

// MKLAUNCH.COM's words for each failure, in the order of Failure: DOS
// text, each line ended by CR LF.
constexpr const char* kDosMessages[] = {
    "\r\n\aError encountered trying to create PROCESS.BAT!!\r\n",
    "\r\n\aError encountered trying to write PROCESS.BAT!!\r\n",
    "\r\n\aInvalid character in path; PROCESS.BAT not written!!\r\n",
};
static_assert(static_cast<int>(Failure::kCannotCreate) == 0 &&
                  static_cast<int>(Failure::kCannotWrite) == 1 &&
                  static_cast<int>(Failure::kInvalidPath) == 2,
              "kDosMessages follows Failure");

constexpr const char* dos_message(Failure failure) {
    return kDosMessages[static_cast<int>(failure)];
}

// Exit statuses.
constexpr int kScriptWritten = 0;
constexpr int kScriptNotWritten = 1;

// Writes the launcher script for target_path (null when the command line
// has no argument) and ends the process through os.end. Returns the exit
// status for platforms whose end returns.
int run(Platform& os, const char* target_path);

}  // namespace mklaunch

#endif

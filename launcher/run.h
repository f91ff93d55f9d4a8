// One run of the program: from the target path to the written script and
// the exit status.
#ifndef MKLAUNCH_LAUNCHER_RUN_H
#define MKLAUNCH_LAUNCHER_RUN_H

#include "platform/platform.h"

namespace mklaunch {

// The file the run writes, in the current directory.
constexpr char kScriptFileName[] = "PROCESS.BAT";

// Exit statuses.
constexpr int kScriptWritten = 0;
constexpr int kScriptNotWritten = 1;

// Writes the launcher script for target_path (null when the command line
// has no argument) and ends the process through os.end. Returns the exit
// status for platforms whose end returns.
int run(Platform& os, const char* target_path);

}  // namespace mklaunch

#endif

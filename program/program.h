// The host program: from its command line to the script and the exit
// status, on whichever system it runs.
#ifndef MKLAUNCH_PROGRAM_PROGRAM_H
#define MKLAUNCH_PROGRAM_PROGRAM_H

namespace mklaunch {

// Runs the program on its arguments, in UTF-8, and returns the exit
// status: 0 when the script was written, 1 when it was not, 2 for a usage
// error.
int run_program(int argc, char** argv);

}  // namespace mklaunch

#endif

// The program's messages: each on a line of its own on standard error,
// after the program's name.
#ifndef MKLAUNCH_PROGRAM_MESSAGE_H
#define MKLAUNCH_PROGRAM_MESSAGE_H

#include "dosbox/warnings.h"
#include "host/text.h"

namespace mklaunch {

// Writes "mklaunch: ", message and a line feed to standard error.
void say(const Text& message);

// Says that standard output could not be written; the status of a
// request that touches no file, whose answer was not shown.
int not_shown();

// Warnings that are said as the model finds them, and warnings left
// unsaid, of a file read again or only to be compared.
extern const Warnings kSaidWarnings;
extern const Warnings kUnsaidWarnings;

}  // namespace mklaunch

#endif

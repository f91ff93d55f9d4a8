// The program's messages: each on a line of its own on standard error,
// after the program's name.
#ifndef MKLAUNCH_PROGRAM_MESSAGE_H
#define MKLAUNCH_PROGRAM_MESSAGE_H

#include "dosbox/warnings.h"
#include "host/text.h"

namespace mklaunch {

// Writes "mklaunch: ", message and a line feed to standard error.
void say(const Text& message);

// Warnings that are said as the model finds them.
extern const Warnings kSaidWarnings;

}  // namespace mklaunch

#endif

// Why the script refuses a target or a working directory, in words that
// name what is refused and where it is.
#ifndef MKLAUNCH_PROGRAM_REFUSAL_H
#define MKLAUNCH_PROGRAM_REFUSAL_H

#include "host/text.h"

namespace mklaunch {

// Sets message to why the script for target (DOS text, null for none),
// returning to drive_letter and current_dir, is refused, as the script's
// own check gives it: the first character that would change what a batch
// line does and the name that holds it, a drive that is not a letter, a
// network name or the directory "-".
void explain_refusal(const char* target, char drive_letter, const char* current_dir, Text& message);

}  // namespace mklaunch

#endif

// Why the script refuses a target or a working directory, in words that
#include "host/text.h"
// name what is refused and where it is.
#include "host/text.h"
#ifndef MKLAUNCH_PROGRAM_REFUSAL_H
#include "host/text.h"
#define MKLAUNCH_PROGRAM_REFUSAL_H
#include "host/text.h"
namespace mklaunch {
#include "host/text.h"
// Sets message to why the script for target (DOS text, null for none),
#include "host/text.h"
// returning to drive_letter and current_dir, is refused, as the script's
#include "host/text.h"
// own check gives it: the first character that would change what a batch
#include "host/text.h"
// line does and the name that holds it, a drive that is not a letter, a
#include "host/text.h"
// network name or the directory "-".
#include "host/text.h"
void explain_refusal(const char* target, char drive_letter, const char* current_dir,
#include "host/text.h"
                     Text& message);
#include "host/text.h"
}  // namespace mklaunch
#include "host/text.h"
#endif
#include "host/text.h"

// Splitting the DOS command tail into arguments.
#ifndef MKLAUNCH_MAIN_DOS_COMMAND_TAIL_H
#define MKLAUNCH_MAIN_DOS_COMMAND_TAIL_H

#include <stddef.h>

namespace mklaunch {

// The most bytes a DOS command tail holds, its closing carriage return included.
constexpr size_t kCommandTailCapacity = 128;

// Splits the first length bytes of tail into at most max_args arguments.
// Blanks, tabs and the closing carriage return separate; a run of them
// counts as one. A double quote begins or ends a quoted stretch, in which
// blanks and tabs are ordinary; the quote is dropped and ends the argument
// being built. A backslash directly before a double quote makes it a
// literal quote. The carriage return ends the tail even inside quotes, and
// so does a NUL.
// Empty arguments are never produced.
//
// The arguments are stored NUL-terminated in storage, which must hold
// length + 1 bytes, and pointed to from args. Returns their number.
size_t split_command_tail(const char* tail, size_t length, char* storage, const char** args,
                          size_t max_args);

}  // namespace mklaunch

#endif

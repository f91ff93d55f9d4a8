// Names as DOS and DOSBox take them: 8.3 names, and the names that open a
// device rather than a file.
#ifndef MKLAUNCH_DOSBOX_DOS_NAMES_H
#define MKLAUNCH_DOSBOX_DOS_NAMES_H

#include <stddef.h>

#include "host/text.h"

namespace mklaunch {

// Whether name is one that DOSBox shows as it is, a DOS 8.3 name: one to
// eight characters, then optionally a dot and one to three more, none of
// them a blank, a control character or one of " * + , . / : ; < = > ? [ \ ] |.
// Case does not matter.
bool is_dos_name(const char* name, size_t length);

// Sets problem to why a name that is not a DOS 8.3 name cannot be used.
void refuse_long_name(const char* name, size_t length, Text& problem);

// Whether name is one a script can give DOSBox for a host file or folder:
// a DOS 8.3 name, of bytes up to 0x7F (DOSBox opens no host name with
// others), and not a DOS device's, with any extension (DOSBox would open
// the device). False, with the reason in problem, when not.
bool check_dos_name(const char* name, size_t length, Text& problem);

}  // namespace mklaunch

#endif

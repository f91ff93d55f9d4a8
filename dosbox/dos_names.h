// Names as DOS and DOSBox take them: 8.3 names, and the names that open a
#include "host/text.h"
// device rather than a file.
#include "host/text.h"
#ifndef MKLAUNCH_DOSBOX_DOS_NAMES_H
#include "host/text.h"
#define MKLAUNCH_DOSBOX_DOS_NAMES_H
#include <stddef.h>

#include "host/text.h"
namespace mklaunch {
#include "host/text.h"
// Whether name is one that DOSBox shows as it is, a DOS 8.3 name: one to
#include "host/text.h"
// eight characters, then optionally a dot and one to three more, none of
#include "host/text.h"
// them a blank, a control character or one of " * + , . / : ; < = > ? [ \ ] |.
#include "host/text.h"
// Case does not matter.
#include "host/text.h"
bool is_dos_name(const char* name, size_t length);
#include "host/text.h"
// Sets problem to why a name that is not a DOS 8.3 name cannot be used.
#include "host/text.h"
void refuse_long_name(const char* name, size_t length, Text& problem);
#include "host/text.h"
// Whether name is one a script can give DOSBox for a host file or folder:
#include "host/text.h"
// a DOS 8.3 name, of bytes up to 0x7F (DOSBox opens no host name with
#include "host/text.h"
// others), and not a DOS device's, with any extension (DOSBox would open
#include "host/text.h"
// the device). False, with the reason in problem, when not.
#include "host/text.h"
bool check_dos_name(const char* name, size_t length, Text& problem);
#include "host/text.h"
}  // namespace mklaunch
#include "host/text.h"
#endif
#include "host/text.h"

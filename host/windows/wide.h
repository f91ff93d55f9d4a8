// Text between the program's UTF-8 and Windows' UTF-16, in fixed buffers,
// and paths between the one form the program uses ("C:/DOS",
// "//server/share") and Windows' own ("C:\DOS", "\\?\C:\DOS").
#ifndef MKLAUNCH_HOST_WINDOWS_WIDE_H
#define MKLAUNCH_HOST_WINDOWS_WIDE_H

#include <stddef.h>

#include "host/host.h"

namespace mklaunch {

// The longest wide path, in UTF-16 units with its NUL: as long as Windows
// takes one through "\\?\".
constexpr size_t kWidePathMax = 32768;
using WidePath = wchar_t[kWidePathMax];

// UTF-8 text into UTF-16, with '/' made '\' where as_path; false when it
// is no UTF-8 or does not fit.
bool to_wide(const char* text, WidePath& out, bool as_path);

// UTF-16 text into UTF-8 in capacity bytes; false when it does not fit.
bool to_utf8(const wchar_t* text, char* out, size_t capacity);

// A path Windows gave into the one form: '\' made '/', and its "\\?\" or
// "\\?\UNC\" taken away. False when it does not fit.
bool to_one_form(const wchar_t* path, HostPath& out);

}  // namespace mklaunch

#endif

// What mklaunch --version writes.
#ifndef MKLAUNCH_TESTS_SUPPORT_VERSION_TEXT_H
#define MKLAUNCH_TESTS_SUPPORT_VERSION_TEXT_H

#include <string_view>

#include "version.h"

namespace mklaunch::testing {

// mklaunch --version, in the GNU form: name and version, then the
// copyright and the licence.
inline constexpr std::string_view kVersionText =
    "mklaunch " MKLAUNCH_VERSION "\n" MKLAUNCH_COPYRIGHT
    "\n"
    "License MIT: <https://opensource.org/licenses/MIT>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

}  // namespace mklaunch::testing

#endif

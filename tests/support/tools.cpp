/*
 * Looks for each program in turn through the folders of PATH, and reads the variable that makes an
 * absent one a failure; the header's macro puts the two answers together.
 */
#include "tests/support/tools.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace mklaunch::testing {

std::string first_missing(std::initializer_list<const char*> programs) {
    const char* path = std::getenv("PATH");
    const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    for (const char* program : programs) {
        bool found = false;
        for (size_t start = 0; !found && start <= dirs.size();) {
            // With no ':' left, find gives npos, which min cuts to the size, so start passes it
            // and the loop ends. An empty entry, as after the colon in "/bin:", means the current
            // folder.
            const size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
            found = access((dir + "/" + program).c_str(), X_OK) == 0;
            start = end + 1;
        }
        if (!found) return program;
    }
    return "";
}

bool tools_required() {
    const char* required = std::getenv("MKLAUNCH_REQUIRE_TEST_TOOLS");
    return required != nullptr && std::strcmp(required, "1") == 0;
}

}  // namespace mklaunch::testing

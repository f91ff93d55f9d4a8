// DOSBox as the tests run it: headless, without sound, at full speed.
#ifndef MKLAUNCH_TESTS_SUPPORT_DOSBOX_H
#define MKLAUNCH_TESTS_SUPPORT_DOSBOX_H

#include <string>
#include <vector>

#include "tests/support/scratch.h"

namespace mklaunch::testing {

struct DosboxRun {
    std::string folder;                 // where its configuration is written; it runs there
    std::string home;                   // HOME for it; folder/home when empty
    std::vector<std::string> commands;  // each passed with -c, in order, then "exit"
    std::vector<std::string> prefix;    // a command line that DOSBox's is appended to
    std::vector<std::string> configs;   // further -conf files, read after the test's own
};

// Runs DOSBox once, within 60 seconds; status 0 when it finished.
ProgramResult run_dosbox(const DosboxRun& run);

}  // namespace mklaunch::testing

#endif

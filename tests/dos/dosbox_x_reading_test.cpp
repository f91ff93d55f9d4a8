// DOSBox-X itself reading the MOUNT lines that the program reads
// (tests/support/mount_rows.h): its WebAssembly build, run headless in
// node, starts on each row's configuration in a file system laid out as
// the DOSBox 0.74-3 test lays out its scratch folder, and lists which
// marked folder each drive shows (tests/support/emulators).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/mount_rows.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"

namespace mklaunch::testing {
namespace {

// The emulator's home folder, which holds the marked folders.
constexpr char kEmulatorHome[] = "/home/web_user";

TEST(DosboxXReading, MountsWhatTheProgramReads) {
    MKLAUNCH_NEEDS("node");
    const ScratchDir scratch;
    const std::vector<MountRow>& rows = mount_rows();
    std::vector<std::string> command{"node", DOSBOX_X_DRIVES_JS, EMULATORS_FOLDER};
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string config = scratch.path() + "/row" + std::to_string(i) + ".conf";
        write_file(config, filled_in(rows[i].text, kEmulatorHome));
        command.push_back(config);
    }
    const ProgramResult result = run_program(command, scratch.path());
    ASSERT_EQ(result.status, 0) << result.err;
    size_t start = 0;
    for (const MountRow& row : rows) {
        SCOPED_TRACE(row.what);
        const size_t end = result.out.find('\n', start);
        ASSERT_NE(end, std::string::npos) << result.out;
        EXPECT_EQ(result.out.substr(start, end - start), row.x != nullptr ? row.x : row.drives);
        start = end + 1;
    }
    EXPECT_EQ(start, result.out.size());
}

}  // namespace
}  // namespace mklaunch::testing

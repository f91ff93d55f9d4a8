// "cmake --install" into a scratch prefix: what lands where, and a manual
// page that groff reads without a warning.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/scratch.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

TEST(Install, PutsTheProgramItsManualPageAndTheDosRelease) {
    const ScratchDir prefix;
    const ProgramResult install =
        run_program({"sh", "-c", "\"$0\" --install \"$1\" --prefix \"$2\" 2>&1", CMAKE_COMMAND_PATH,
                     MKLAUNCH_BUILD_DIR, prefix.path()},
                    ".");
    ASSERT_EQ(install.status, 0) << install.out;

    const std::string program = prefix.path() + "/bin/mklaunch";
    struct stat status {};
    ASSERT_EQ(stat(program.c_str(), &status), 0);
    EXPECT_NE(status.st_mode & 0111, 0U);
    EXPECT_EQ(run_program({program, "--version"}, ".").out, "mklaunch " MKLAUNCH_VERSION "\n");

    const std::string page = prefix.path() + "/share/man/man1/mklaunch.1";
    EXPECT_NE(read_file(page).find(".TH MKLAUNCH 1 "), std::string::npos);
    EXPECT_NE(read_file(page).find("\"mklaunch " MKLAUNCH_VERSION "\""), std::string::npos);
    const ProgramResult groff =
        run_program({"sh", "-c", "groff -man -ww -z \"$0\" 2>&1", page}, ".");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.out, "") << "groff warnings";

#ifdef MKLAUNCH_COM
    const std::string share = prefix.path() + "/share/mklaunch/";
    EXPECT_EQ(read_file(share + "MKLAUNCH.COM"), read_file(MKLAUNCH_COM));
    EXPECT_EQ(read_file(share + "MKLAUNCH.ZIP"), read_file(MKLAUNCH_ZIP));
    EXPECT_FALSE(read_file(share + "MKLAUNCH.ZIP").empty());
#endif
}

}  // namespace
}  // namespace mklaunch::testing

// The POSIX host operations on the real system, where what they rely on
// is the system's: the kinds of files, and reading without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "host/host.h"
#include "tests/support/scratch.h"

namespace mklaunch {
namespace {

using testing::ScratchDir;

TEST(PosixHost, ReadsOnlyRegularFilesAndNeverWaits) {
    const ScratchDir scratch;
    const std::string fifo = scratch.path() + "/fifo.conf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = scratch.path() + "/my.conf";
    testing::write_file(file, "[autoexec]\n");
    char buffer[64];
    struct Case {
        std::string path;
        bool read;
        FileKind kind;
        size_t size;
    };
    const Case cases[] = {
        {file, true, FileKind::kRegular, 11},
        {"/dev/null", true, FileKind::kRegular, 0},  // an empty file
        {fifo, false, FileKind::kFifo, 0},
        {scratch.path(), false, FileKind::kFolder, 0},
        {scratch.path() + "/none", false, FileKind::kMissing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        size_t size = 99;
        FileKind kind = FileKind::kLink;
        int error = 0;
        EXPECT_EQ(host::read_file(c.path.c_str(), buffer, sizeof buffer, size, kind, error),
                  c.read);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(size, c.size);
    }
    // More than fits fills the buffer: the caller tells it by the size.
    testing::write_file(file, std::string(100, '#'));
    size_t size = 0;
    FileKind kind = FileKind::kMissing;
    int error = 0;
    EXPECT_TRUE(host::read_file(file.c_str(), buffer, sizeof buffer, size, kind, error));
    EXPECT_EQ(size, sizeof buffer);
}

TEST(PosixHost, TellsKindsAndResolvesLinks) {
    const ScratchDir scratch;
    const std::string folder = scratch.path() + "/dos";
    testing::make_dirs(folder);
    const std::string link = scratch.path() + "/link";
    ASSERT_EQ(symlink(folder.c_str(), link.c_str()), 0);
    EXPECT_EQ(host::kind_of(link.c_str(), false), FileKind::kLink);
    EXPECT_EQ(host::kind_of(link.c_str(), true), FileKind::kFolder);
    EXPECT_EQ(host::kind_of("/dev/null", true), FileKind::kDevice);
    HostPath resolved;
    FileKind kind = FileKind::kRegular;
    int error = 0;
    ASSERT_TRUE(host::real_path(link.c_str(), resolved, kind, error));
    HostPath expected;
    ASSERT_TRUE(host::real_path(folder.c_str(), expected, kind, error));
    EXPECT_STREQ(resolved, expected);
    EXPECT_FALSE(host::real_path((link + "/none/x").c_str(), resolved, kind, error));
    EXPECT_EQ(kind, FileKind::kMissing);
}

}  // namespace
}  // namespace mklaunch

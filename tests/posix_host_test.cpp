// The POSIX host operations on the real system, where what they rely on
// is the system's: the kinds of files, and reading without waiting.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "host/host.h"
#include "tests/support/read_pieces.h"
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
    struct Case {
        std::string path;
        bool read;
        FileKind kind;
        std::string text;
    };
    const Case cases[] = {
        {file, true, FileKind::kRegular, "[autoexec]\n"},
        {"/dev/null", true, FileKind::kRegular, ""},  // an empty file
        {fifo, false, FileKind::kFifo, ""},
        {scratch.path(), false, FileKind::kFolder, ""},
        {scratch.path() + "/none", false, FileKind::kMissing, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const testing::PiecesRead got = testing::read_in_pieces(c.path.c_str(), 64);
        EXPECT_EQ(got.read, c.read);
        EXPECT_EQ(got.kind, c.kind);
        EXPECT_EQ(got.text, c.text);
        // Only the regular file read is known, by the identity it had when
        // it was read.
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        const bool is_file = c.path == file;
        EXPECT_EQ(got.identity.known(), is_file);
        if (is_file) {
            EXPECT_EQ(got.identity.device, static_cast<uint64_t>(status.st_dev));
            EXPECT_EQ(got.identity.number, static_cast<uint64_t>(status.st_ino));
        }
    }
    // More than the buffer holds comes in pieces that fit it, whole; the
    // reading stops where the caller says.
    std::string long_text;
    for (int i = 0; i < 100; ++i) long_text += "mount c /dos/" + std::to_string(i) + "\n";
    testing::write_file(file, long_text);
    testing::PiecesRead got = testing::read_in_pieces(file.c_str(), 64);
    EXPECT_TRUE(got.read);
    EXPECT_EQ(got.text, long_text);
    EXPECT_LE(got.largest, 64U);
    got = testing::read_in_pieces(file.c_str(), 64, 2);
    EXPECT_TRUE(got.read);
    EXPECT_EQ(got.pieces, 2U);
    EXPECT_EQ(got.text, long_text.substr(0, got.text.size()));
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

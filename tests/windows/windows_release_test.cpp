// The Windows program as it is released: small, needing no DLL but
// Windows' own, and in its ZIP with its texts as Windows text.
#include <gtest/gtest.h>
#include <stdint.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch.h"
#include "tests/support/tools.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

// Takes the highest byte first, so the bytes 0b 02 with width 2 give 0x20b. Width is at most 4,
// and at() throws on an offset past the end, so a cut-off file fails the test.
uint32_t little_endian(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = width; i-- > 0;) {
        value = (value << 8U) | static_cast<unsigned char>(bytes.at(at + i));
    }
    return value;
}

// The DLLs a 64-bit Windows program imports, from its import directory,
// in upper case.
std::set<std::string> imported_dlls(const std::string& exe) {
    const std::string_view file(exe);
    const size_t pe = little_endian(file, 0x3c, 4);
    // The explicit length keeps the two NULs, at which a plain literal would end.
    EXPECT_EQ(file.substr(pe, 4), std::string_view("PE\0\0", 4));
    const size_t sections = little_endian(file, pe + 6, 2);
    // Past the 4-byte signature and the 20-byte file header.
    const size_t optional = pe + 24;
    EXPECT_EQ(little_endian(file, optional, 2), 0x20bU) << "a PE32+ program";
    // The data directories start at 112 in a PE32+ header, which is why the magic is checked
    // first; the 8 steps over the export entry to the import one.
    const uint32_t imports = little_endian(file, optional + 112 + 8, 4);
    const size_t table = optional + little_endian(file, pe + 20, 2);
    // A virtual address as an offset in the file, through its section.
    const auto offset_of = [&](uint32_t address) -> size_t {
        for (size_t i = 0; i < sections; ++i) {
            // For a section at address 0x1000 with its data at 0x400 in the file, address 0x1010
            // gives 0x410.
            const size_t section = table + 40 * i;
            const uint32_t start = little_endian(file, section + 12, 4);
            const uint32_t size = little_endian(file, section + 16, 4);
            if (address >= start && address < start + size) {
                return address - start + little_endian(file, section + 20, 4);
            }
        }
        ADD_FAILURE() << "an address outside every section";
        return 0;
    };
    std::set<std::string> names;
    // Import descriptors are 20 bytes each, with the address of the DLL's name at 12; a zero there
    // ends the list.
    for (size_t entry = offset_of(imports); little_endian(file, entry + 12, 4) != 0; entry += 20) {
        std::string name(file.substr(offset_of(little_endian(file, entry + 12, 4))).data());
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.insert(name);
    }
    return names;
}

TEST(WindowsRelease, IsSmallAndNeedsOnlyWindowsOwnDlls) {
    const std::string exe = read_file(MKLAUNCH_EXE);
    ASSERT_FALSE(exe.empty());
    EXPECT_LE(exe.size(), 128U * 1024U);
    const std::set<std::string> windows_own{
        "KERNEL32.DLL", "MSVCRT.DLL", "UCRTBASE.DLL", "ADVAPI32.DLL", "SHELL32.DLL",
        "OLE32.DLL",    "USER32.DLL", "SHLWAPI.DLL",  "NTDLL.DLL",    "BCRYPT.DLL"};
    const std::set<std::string> imported = imported_dlls(exe);
    // An empty set would pass the loop below without a check, so one import is required by name.
    EXPECT_NE(imported.count("KERNEL32.DLL"), 0U);
    for (const std::string& dll : imported) {
        EXPECT_TRUE(windows_own.count(dll) != 0 || dll.rfind("API-MS-WIN-", 0) == 0) << dll;
    }
}

// Whether every line of text ends in CR LF.
bool is_windows_text(const std::string& text) {
    // Text that is empty or lacks a final line end fails too: "a\r\nb" passes the loop but not the
    // last test.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        if (at == 0 || text[at - 1] != '\r') return false;
    }
    return !text.empty() && text.back() == '\n';
}

TEST(WindowsRelease, ZipHoldsTheProgramAndItsTexts) {
    MKLAUNCH_NEEDS("unzip");
    const ProgramResult listed = run_program({"unzip", "-Z1", MKLAUNCH_WINDOWS_ZIP}, ".");
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(listed.out, "mklaunch.exe\nREADME.TXT\nLICENSE.TXT\n");
    const auto member = [](const char* name) {
        return run_program({"unzip", "-p", MKLAUNCH_WINDOWS_ZIP, name}, ".").out;
    };
    // Compared inside EXPECT_TRUE, so that a mismatch does not print two whole binaries.
    EXPECT_TRUE(member("mklaunch.exe") == read_file(MKLAUNCH_EXE));
    const std::string readme = member("README.TXT");
    EXPECT_TRUE(is_windows_text(readme));
    EXPECT_EQ(readme.rfind("mklaunch " MKLAUNCH_VERSION " for Windows", 0), 0U);
    EXPECT_NE(readme.find("%LOCALAPPDATA%\\DOSBox\\dosbox-0.74-3.conf"), std::string::npos);
    std::string licence = read_file(LICENSE_FILE);
    // The insert moves the LF one place on, so the step of 2 passes both: in "a\nb" the LF goes
    // from 1 to 2 and the search resumes at 3.
    for (size_t at = 0; (at = licence.find('\n', at)) != std::string::npos; at += 2) {
        licence.insert(at, "\r");
    }
    EXPECT_EQ(member("LICENSE.TXT"), licence);
}

}  // namespace
}  // namespace mklaunch::testing

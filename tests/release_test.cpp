// The DOS release archive and the FreeDOS package, read as the DOS
// unzippers read them: the central directory and local headers byte by
// byte, then each entry's content.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/expected_output.h"
#include "tests/support/scratch.h"
#include "tests/support/tools.h"
#include "version.h"

namespace mklaunch::testing {
namespace {

// Reads a number stored lowest byte first by going from the last byte to the first: the bytes 34
// 12 (hex) give 0x12, then 0x1234. The width is at most 4, or high bytes would be shifted out.
// at() throws when a damaged offset points past the end, so the test fails instead of reading
// stray memory.
uint32_t little_endian(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = width; i-- > 0;)
        value = value << 8U | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// What the zip headers say of one member. The fields named local_ come from the header in front of
// the member's data, the others from the central directory; the two sets are kept apart so that
// they can be compared.
struct Entry {
    uint16_t made_by;
    uint16_t needed;
    uint16_t flags;
    uint16_t method;
    uint16_t time;  // DOS time and date
    uint16_t date;
    uint32_t crc;
    uint32_t packed_size;
    uint32_t size;
    uint16_t extra_length;
    uint16_t local_extra_length;
    uint16_t local_flags;
    uint32_t local_crc;
    uint32_t local_packed_size;
    uint32_t local_size;
};

// As little_endian returns them: the file holds "PK" first, so 0x4b50 ends up in the low half.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;

// The entries by name, from the end record through the central directory
// to each local header.
std::map<std::string, Entry> read_entries(const std::string& zip) {
    // Searched from the back, since the end record closes the archive and the same four bytes
    // could turn up earlier in a member's data.
    const size_t end = zip.rfind("PK\x05\x06");
    EXPECT_NE(end, std::string::npos);
    // EXPECT_NE does not stop the function, and the offsets below would be computed from npos.
    if (end == std::string::npos) return {};
    EXPECT_EQ(little_endian(zip, end, 4), kEndSignature);
    EXPECT_EQ(zip.find("PK\x06\x07"), std::string::npos) << "zip64 end locator";
    EXPECT_EQ(little_endian(zip, end + 4, 2), 0U) << "one disk";
    const uint32_t count = little_endian(zip, end + 10, 2);
    // Starts at the central directory's offset and then moves from one of its records to the next.
    size_t at = little_endian(zip, end + 16, 4);
    EXPECT_EQ(little_endian(zip, end + 20, 2), 0U) << "archive comment";

    // A map hands the names back in sorted order, so the lists the tests expect are sorted too,
    // whatever the order in the archive.
    std::map<std::string, Entry> entries;
    for (uint32_t i = 0; i < count; ++i) {
        EXPECT_EQ(little_endian(zip, at, 4), kCentralSignature);
        Entry e{};
        e.made_by = static_cast<uint16_t>(little_endian(zip, at + 4, 2));
        e.needed = static_cast<uint16_t>(little_endian(zip, at + 6, 2));
        e.flags = static_cast<uint16_t>(little_endian(zip, at + 8, 2));
        e.method = static_cast<uint16_t>(little_endian(zip, at + 10, 2));
        e.time = static_cast<uint16_t>(little_endian(zip, at + 12, 2));
        e.date = static_cast<uint16_t>(little_endian(zip, at + 14, 2));
        e.crc = little_endian(zip, at + 16, 4);
        e.packed_size = little_endian(zip, at + 20, 4);
        e.size = little_endian(zip, at + 24, 4);
        const uint32_t name_length = little_endian(zip, at + 28, 2);
        e.extra_length = static_cast<uint16_t>(little_endian(zip, at + 30, 2));
        const uint32_t comment_length = little_endian(zip, at + 32, 2);
        // The offset of the member's local header, which repeats most of these fields.
        const size_t local = little_endian(zip, at + 42, 4);
        const std::string name = zip.substr(at + 46, name_length);

        EXPECT_EQ(little_endian(zip, local, 4), kLocalSignature) << name;
        e.local_flags = static_cast<uint16_t>(little_endian(zip, local + 6, 2));
        e.local_crc = little_endian(zip, local + 14, 4);
        e.local_packed_size = little_endian(zip, local + 18, 4);
        e.local_size = little_endian(zip, local + 22, 4);
        // The local header has 30 fixed bytes before its name, the central record 46. Both must
        // give the same name, as an unzipper may go by either.
        EXPECT_EQ(zip.substr(local + 30, little_endian(zip, local + 26, 2)), name);
        e.local_extra_length = static_cast<uint16_t>(little_endian(zip, local + 28, 2));

        entries[name] = e;
        // The name, extra field and comment follow the fixed 46 bytes and vary in length; leaving
        // one out would put the next signature check in the wrong place.
        at += 46 + name_length + e.extra_length + comment_length;
    }
    // After the loop, at is just past the last record, so its distance from the directory's start
    // must be the size the end record gives.
    EXPECT_EQ(little_endian(zip, end + 12, 4), at - little_endian(zip, end + 16, 4))
        << "central directory size";
    return entries;
}

// One entry's content, through Info-ZIP's unzip, which checks its CRC.
std::string unpacked(const std::string& zip, const std::string& name) {
    // With -p, unzip writes only the member's bytes to its standard output, without the file names
    // it would otherwise list.
    const ProgramResult result = run_program({"unzip", "-p", zip, name}, ".");
    EXPECT_EQ(result.status, 0) << name;
    return result.out;
}

// The same for a member of the release archive.
std::string unpacked(const std::string& name) {
    return unpacked(MKLAUNCH_ZIP, name);
}

// Which compression an archive's members may use: the release archive must be stored throughout,
// while the FreeDOS package may also hold deflated members.
enum class Methods { kStoredOnly, kStoredOrDeflated };

// The time every member carries, as DOS writes it: the build's packing
// time, MKLAUNCH_PACK_STAMP ("YYYYmmddHHMM.SS", UTC).
std::pair<uint16_t, uint16_t> dos_time_and_date() {
    const std::string stamp = MKLAUNCH_PACK_STAMP;
    // Reads decimal digits at a fixed place in the stamp; leading zeros do no harm, as std::stoul
    // uses base 10 by default.
    const auto field = [&](size_t at, size_t length) {
        return static_cast<unsigned>(std::stoul(stamp.substr(at, length)));
    };
    const unsigned year = field(0, 4);
    const unsigned month = field(4, 2);
    const unsigned day = field(6, 2);
    const unsigned hour = field(8, 2);
    const unsigned minute = field(10, 2);
    // The dot is at index 12, so the seconds start at 13.
    const unsigned second = field(13, 2);
    // Seconds are kept in steps of two to fit five bits: 13:45:30 is 13 << 11 | 45 << 5 | 15, or
    // 0x6DAF.
    const auto time = static_cast<uint16_t>(hour << 11U | minute << 5U | second / 2);
    // Years count from 1980 in the top seven bits, so an earlier year cannot be expressed; 1990 is
    // stored as 10.
    const auto date = static_cast<uint16_t>((year - 1980) << 9U | month << 5U | day);
    return {time, date};
}

// The names of an archive's entries, each checked the way the unzippers
// of the DOS era need it, and for the same time on every one.
std::vector<std::string> dos_entry_names(const std::string& zip, Methods methods) {
    std::vector<std::string> names;
    const auto [time, date] = dos_time_and_date();
    for (const auto& [name, entry] : read_entries(read_file(zip))) {
        SCOPED_TRACE(name);
        names.push_back(name);
        // The high byte tells the system whose file attributes the entry carries, the low byte a
        // version, which is not checked.
        EXPECT_EQ(entry.made_by >> 8U, 0U) << "made under MS-DOS";
        EXPECT_LE(entry.needed, 20U) << "no zip64 or newer methods";
        if (methods == Methods::kStoredOnly) {
            EXPECT_EQ(entry.method, 0U) << "stored, for PKUNZIP 1.x";
        } else {
            EXPECT_TRUE(entry.method == 0 || entry.method == 8) << "stored or deflated";
        }
        // Bit 0 marks encryption and bit 3 a data descriptor. With a descriptor, the CRC and sizes
        // would follow the data and the local header could hold zeros, so the comparisons below
        // depend on this bit being clear.
        EXPECT_EQ(entry.flags & 0x0009U, 0U) << "no encryption, no data descriptor";
        EXPECT_EQ(entry.local_flags, entry.flags);
        EXPECT_EQ(entry.local_crc, entry.crc);
        EXPECT_EQ(entry.local_size, entry.size);
        EXPECT_EQ(entry.local_packed_size, entry.packed_size);
        EXPECT_EQ(entry.extra_length, 0U);
        EXPECT_EQ(entry.local_extra_length, 0U);
        EXPECT_EQ(entry.time, time);
        EXPECT_EQ(entry.date, date);
    }
    return names;
}

// The lines of a DOS text: every line ends in CR LF, and no other CR or LF.
std::vector<std::string> dos_lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // Each pass takes the text up to the next CR LF and goes on after it: "a\r\nb\r\n" gives "a"
    // and "b" and leaves start at 6, the text's size. An empty text gives no lines and passes, so
    // callers that need a first line check for one.
    for (size_t end = 0; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(text.substr(start, end - start));
    }
    EXPECT_EQ(start, text.size()) << "text after the last CR LF";
    for (const std::string& line : lines) {
        // A line can still hold a lone CR or LF, since only the pair splits: "a\nb\r\n" comes out
        // as one line.
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
    return lines;
}

// Bytes from 0x80 up fail whether char is signed or not: they are either negative or above 0x7e.
// Tabs fail as well.
bool printable_ascii(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

// Named as DOS downloads are, an 8.3 name with the version in it.
TEST(Release, HoldsItsFourFilesAsDosUnzippersReadThem) {
    std::string digits = MKLAUNCH_VERSION;
    // The name has no room for dots, so a version 1.2 would appear as 12.
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    const std::string name = MKLAUNCH_ZIP_NAME;
    // Eight characters, a dot and three more.
    EXPECT_EQ(name.size(), 12U) << name;
    EXPECT_EQ(name.substr(name.size() - 4 - digits.size()), digits + ".ZIP");
    // rfind with position 0 can match only at the start, so this is a prefix test; the tests below
    // use it the same way.
    EXPECT_EQ(name.rfind("MKLN", 0), 0U) << name;
    EXPECT_EQ(
        dos_entry_names(MKLAUNCH_ZIP, Methods::kStoredOnly),
        (std::vector<std::string>{"FILE_ID.DIZ", "LICENSE.TXT", "MKLAUNCH.COM", "MKLAUNCH.TXT"}));
}

TEST(Release, CarriesTheBuiltProgram) {
    MKLAUNCH_NEEDS("unzip");
    const std::string program = read_file(MKLAUNCH_COM);
    // Two empty strings would compare equal below and prove nothing.
    ASSERT_FALSE(program.empty());
    EXPECT_EQ(unpacked("MKLAUNCH.COM"), program);
}

// DOS text that any DOS viewer shows whole: CR LF, printable ASCII, at
// most 79 characters a line.
std::vector<std::string> readable_dos_lines(const std::string& text) {
    std::vector<std::string> lines = dos_lines(text);
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 79U) << line;
        EXPECT_TRUE(printable_ascii(line)) << line;
    }
    return lines;
}

TEST(Release, LicenceIsTheProjectsAsDosText) {
    MKLAUNCH_NEEDS("unzip");
    const std::string licence = unpacked("LICENSE.TXT");
    // Called for its checks alone; the lines are not needed here.
    readable_dos_lines(licence);
    std::string expected;
    // Builds the DOS form of the project's licence by putting a CR before each LF, so that the
    // comparison covers every byte.
    for (char c : read_file(LICENSE_FILE))
        expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(licence, expected);
    EXPECT_NE(licence.find("MIT License\r\n\r\n" MKLAUNCH_COPYRIGHT "\r\n"), std::string::npos);
}

TEST(Release, ManualIsDosTextThatNamesEveryMessage) {
    MKLAUNCH_NEEDS("unzip");
    const std::string manual = unpacked("MKLAUNCH.TXT");
    const std::vector<std::string> lines = readable_dos_lines(manual);
    ASSERT_FALSE(lines.empty());
    // The blank after the version keeps 1.1 from matching a manual for 1.10.
    EXPECT_EQ(lines[0].rfind("MKLAUNCH " MKLAUNCH_VERSION " ", 0), 0U) << lines[0];
    // The messages as the program writes them, without bell and line ends.
    for (std::string_view message : {kCreateMessage, kWriteMessage, kInvalidMessage}) {
        // Drops the first three characters and the last two, so a message must be at least five
        // long or the length would wrap around.
        const std::string text(message.substr(3, message.size() - 5));
        EXPECT_NE(manual.find(text), std::string::npos) << text;
    }
    // Plain, case-sensitive searches: each phrase has to stand on one line of the manual, as a
    // line break inside it would prevent the match.
    for (const char* needed :
         {"MKLAUNCH [drive:][path]filename", "MKLAUNCH /?", "ERRORLEVEL", "386", "DOS 2.0",
          "This program needs a 386 or later.", "This program needs DOS 2.0 or later.",
          "This program needs more memory.", "DOS 3.0", "Abort, Retry, Fail?", "%%",
          "call PROCESS.BAT", "FILE_ID.DIZ", "LICENSE.TXT", "MIT"}) {
        EXPECT_NE(manual.find(needed), std::string::npos) << needed;
    }
}

// It names the licence and the release date too.
TEST(Release, DescriptionFitsDownloadSites) {
    MKLAUNCH_NEEDS("unzip");
    const std::string description = unpacked("FILE_ID.DIZ");
    EXPECT_NE(description.find("MIT"), std::string::npos) << description;
    EXPECT_NE(description.find(MKLAUNCH_RELEASE_DATE), std::string::npos) << description;
    // Not readable_dos_lines, because the limit here is 45 characters a line and not 79.
    const std::vector<std::string> lines = dos_lines(description);
    ASSERT_FALSE(lines.empty());
    EXPECT_LE(lines.size(), 10U);
    EXPECT_EQ(lines[0].rfind("MKLAUNCH " MKLAUNCH_VERSION, 0), 0U) << lines[0];
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 45U) << line;
        EXPECT_TRUE(printable_ascii(line)) << line;
    }
}

// An 8.3 upper-case DOS name: up to 8 characters, then a dot and up to 3
// more, of letters, digits and underscores.
bool is_dos_name(const std::string& name) {
    // The first dot divides the name. A second one falls into the extension and is refused there,
    // as in A.B.C, whose extension would be "B.C".
    const size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto allowed = [](const std::string& part) {
        return std::all_of(part.begin(), part.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        });
    };
    // Empty parts are tested for separately because all_of is true for them. A name without a dot
    // passes, but one that ends in a dot does not.
    return !base.empty() && base.size() <= 8 && extension.size() <= 3 &&
           (dot == std::string::npos || !extension.empty()) && allowed(base) && allowed(extension);
}

// The FreeDOS package: its layout, 8.3 upper-case paths and DOS entries,
// each member's bytes, and the package description.
// Its installers skip directory entries, so it has none.
TEST(FreeDosPackage, HoldsTheProgramDocsDescriptionAndSources) {
    MKLAUNCH_NEEDS("unzip");
    const std::vector<std::string> names = dos_entry_names(FREEDOS_ZIP, Methods::kStoredOrDeflated);
    // The whole list is compared, so an extra member fails, and so does a directory entry such as
    // "BIN/".
    EXPECT_EQ(names, (std::vector<std::string>{
                         "APPINFO/MKLAUNCH.LSM", "BIN/MKLAUNCH.COM", "DOC/MKLAUNCH/LICENSE.TXT",
                         "DOC/MKLAUNCH/MKLAUNCH.TXT", "SOURCE/MKLAUNCH/SOURCES.ZIP"}));
    for (const std::string& name : names) {
        size_t start = 0;
        for (size_t end = 0;
             (end = name.find('/', start)) != std::string::npos || start < name.size();
             start = end + 1) {
            // The last component has no slash after it. Ending it at the name's size makes start
            // one more than the size, which stops the loop; npos + 1 would wrap to 0 and begin
            // again. For BIN/MKLAUNCH.COM, start goes 0, 4, 17.
            if (end == std::string::npos) end = name.size();
            EXPECT_TRUE(is_dos_name(name.substr(start, end - start))) << name;
        }
    }

    EXPECT_EQ(unpacked(FREEDOS_ZIP, "BIN/MKLAUNCH.COM"), read_file(MKLAUNCH_COM));
    // The documents are compared with those in the release archive, whose text the Release tests
    // check in detail.
    EXPECT_EQ(unpacked(FREEDOS_ZIP, "DOC/MKLAUNCH/MKLAUNCH.TXT"), unpacked("MKLAUNCH.TXT"));
    EXPECT_EQ(unpacked(FREEDOS_ZIP, "DOC/MKLAUNCH/LICENSE.TXT"), unpacked("LICENSE.TXT"));
    const std::string sources = unpacked(FREEDOS_ZIP, "SOURCE/MKLAUNCH/SOURCES.ZIP");
    // The signature of a local header, so an archive without members, which starts with its end
    // record, fails too.
    EXPECT_EQ(sources.rfind("PK\x03\x04", 0), 0U) << "SOURCES.ZIP is a zip archive";
}

TEST(FreeDosPackage, DescribesItselfInItsLsm) {
    MKLAUNCH_NEEDS("unzip");
    const std::vector<std::string> lines =
        readable_dos_lines(unpacked(FREEDOS_ZIP, "APPINFO/MKLAUNCH.LSM"));
    // Needed before front() and back(), and so that Begin3 and End are two different lines.
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines.front(), "Begin3");
    EXPECT_EQ(lines.back(), "End");
    // "Field: value", a value going on in lines that start with a blank.
    std::map<std::string, std::string> fields;
    // The field that a continuation line adds to; empty until the first field is read.
    std::string last;
    // Leaves out the first and last lines, Begin3 and End.
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (!line.empty() && line[0] == ' ' && !last.empty()) {
            // The indent is replaced by one blank: "Description: a" followed by "   b" gives "a
            // b".
            fields[last] += " " + line.substr(line.find_first_not_of(' '));
            continue;
        }
        // Only the first colon divides the line, so a value may contain others.
        const size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        last = line.substr(0, colon);
        const size_t value = line.find_first_not_of(' ', colon + 1);
        // emplace keeps the first value and returns false when the field is already there, which
        // exposes a repeated field.
        EXPECT_TRUE(
            fields.emplace(last, value == std::string::npos ? "" : line.substr(value)).second)
            << "twice: " << last;
    }
    // operator[] adds an empty value for a field that is absent, so a missing field shows up as a
    // failed comparison.
    EXPECT_EQ(fields["Title"], "MKLAUNCH");
    EXPECT_EQ(fields["Version"], MKLAUNCH_VERSION);
    EXPECT_EQ(fields["Entered-date"], MKLAUNCH_RELEASE_DATE);
    const std::string date = fields["Entered-date"];
    EXPECT_EQ(date.size(), 10U) << "YYYY-MM-DD";
    // Checks the form only: hyphens at indexes 4 and 7, digits elsewhere.
    for (size_t i = 0; i < date.size(); ++i) {
        EXPECT_TRUE(i == 4 || i == 7 ? date[i] == '-' : date[i] >= '0' && date[i] <= '9') << date;
    }
    EXPECT_EQ(fields["Copying-policy"], "MIT");
    EXPECT_NE(fields["Platforms"].find("DOS"), std::string::npos);
    EXPECT_NE(fields["Platforms"].find("386"), std::string::npos);
    for (const char* field : {"Description", "Keywords", "Author", "Maintained-by"}) {
        EXPECT_FALSE(fields[field].empty()) << field;
    }
    EXPECT_NE(fields["Description"].find("PROCESS.BAT"), std::string::npos);
}

// Unpacked under a %DOSDIR%, as FreeDOS's package tools do, the program
// lands in BIN.
TEST(FreeDosPackage, UnpacksUnderDosDir) {
    MKLAUNCH_NEEDS("unzip");
    const ScratchDir dosdir;
    const ProgramResult unzip = run_program({"unzip", "-q", FREEDOS_ZIP, "-d", dosdir.path()}, ".");
    // Stops here on failure, as the files read below exist only after a full unpacking.
    ASSERT_EQ(unzip.status, 0) << unzip.out;
    EXPECT_EQ(read_file(dosdir.path() + "/BIN/MKLAUNCH.COM"), read_file(MKLAUNCH_COM));
    // Having some content is enough for these two; their text is checked in the tests above.
    EXPECT_FALSE(read_file(dosdir.path() + "/APPINFO/MKLAUNCH.LSM").empty());
    EXPECT_FALSE(read_file(dosdir.path() + "/DOC/MKLAUNCH/MKLAUNCH.TXT").empty());
}

}  // namespace
}  // namespace mklaunch::testing

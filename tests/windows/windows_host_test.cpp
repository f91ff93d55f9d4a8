// The Windows host operations on Windows' own calls (under Wine here):
// paths as Windows users write them into the one form, and what is on the
// disk read back in the case it has there.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

#include "host/host.h"
#include "host/windows/wide.h"
#include "tests/support/read_pieces.h"

namespace mklaunch {
namespace {

TEST(WindowsHost, TakesPathsAsWindowsUsersWriteThem) {
    const std::pair<const char*, size_t> roots[] = {
        {"C:/", 3},
        {"c:\\dos\\art", 3},
        {"//server/share/dos", 15},
        {"\\\\server\\share", 14},
        {"\\\\?\\C:\\DOS", 7},
        {"\\\\?\\UNC\\server\\share\\dos", 21},
        {"\\\\?\\unc\\server\\share\\dos", 21},  // Windows takes the prefix in any case
        {"\\\\?\\Unc\\server\\share", 20},
        {"C:dos", 0},  // relative to C:'s own folder
        {"\\dos", 0},  // relative to the working drive
        {"dos", 0},
    };
    for (const auto& [path, length] : roots) {
        SCOPED_TRACE(path);
        EXPECT_EQ(host::root_length(path), length);
    }
    const std::pair<const wchar_t*, std::string> forms[] = {
        {L"C:\\DOS\\ART", "C:/DOS/ART"},
        {L"\\\\?\\C:\\DOS", "C:/DOS"},
        {L"\\\\?\\UNC\\server\\share\\dos", "//server/share/dos"},
        {L"\\\\server\\share", "//server/share"},
        {L"C:\\\u00c4rger", "C:/\xc3\x84rger"},
    };
    for (const auto& [path, expected] : forms) {
        HostPath one_form;
        ASSERT_TRUE(to_one_form(path, one_form));
        EXPECT_EQ(std::string(one_form), expected);
    }
    // Windows' own calls get its separator: Wine takes '/' as well, so
    // only the conversion itself shows that it is made.
    const std::pair<const char*, std::wstring> wide_forms[] = {
        {"C:/DOS/ART", L"C:\\DOS\\ART"},
        {"//server/share/dos", L"\\\\server\\share\\dos"},
        {"C:/\xc3\x84rger", L"C:\\\u00c4rger"},
    };
    for (const auto& [path, expected] : wide_forms) {
        static WidePath wide;
        ASSERT_TRUE(to_wide(path, wide, true));
        EXPECT_EQ(std::wstring(wide), expected);
        ASSERT_TRUE(to_wide(path, wide, false));
        EXPECT_EQ(std::wstring(wide).find(L'\\'), std::wstring::npos);
    }
}

// Lists folder into names, each followed by ';', as host::list_folder()
// gives them.
bool list_names(const std::string& folder, std::string& names) {
    int error = 0;
    return host::list_folder(
        folder.c_str(),
        [](void* context, const char* name, FileKind /*listed*/) {
            *static_cast<std::string*>(context) += std::string(name) + ";";
            return true;
        },
        &names, error);
}

// A folder of its own below Windows' temporary folder.
class WindowsFiles : public ::testing::Test {
public:
    WindowsFiles(const WindowsFiles&) = delete;
    WindowsFiles& operator=(const WindowsFiles&) = delete;
    WindowsFiles(WindowsFiles&&) = delete;
    WindowsFiles& operator=(WindowsFiles&&) = delete;

protected:
    WindowsFiles() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ =
            std::wstring(temp) + L"mklaunch-host-test-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"\\Art").c_str(), nullptr);
        HANDLE file = CreateFileW((folder_ + L"\\Art\\Logo.ans").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        WriteFile(file, "art", 3, &written, nullptr);
        CloseHandle(file);
        HostPath one_form;
        to_one_form(folder_.c_str(), one_form);
        base_ = one_form;
    }
    ~WindowsFiles() override {
        DeleteFileW((folder_ + L"\\Art\\Logo.ans").c_str());
        RemoveDirectoryW((folder_ + L"\\Art").c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    std::wstring folder_;
    std::string base_;  // the same in the one form
};

TEST_F(WindowsFiles, FindsNamesInAnyCaseAndGivesThemAsOnDisk) {
    HostPath absolute;
    int error = 0;
    // Typed in another case and with the other separator: what exists is
    // given as on disk, the rest as typed.
    std::string typed = base_ + "\\ART\\LOGO.ANS";
    ASSERT_TRUE(host::absolute_path(typed.c_str(), false, absolute, error));
    EXPECT_EQ(std::string(absolute), base_ + "/Art/Logo.ans");
    typed = base_ + "/art/new/X.ANS";
    ASSERT_TRUE(host::absolute_path(typed.c_str(), false, absolute, error));
    EXPECT_EQ(std::string(absolute), base_ + "/Art/new/X.ANS");
    // A folder typed with a separator after it is that folder; a root
    // keeps its own.
    typed = base_ + "\\art\\";
    ASSERT_TRUE(host::absolute_path(typed.c_str(), false, absolute, error));
    EXPECT_EQ(std::string(absolute), base_ + "/Art");
    typed = base_.substr(0, 2) + "\\";
    ASSERT_TRUE(host::absolute_path(typed.c_str(), false, absolute, error));
    EXPECT_EQ(std::string(absolute), base_.substr(0, 2) + "/");

    EXPECT_EQ(host::kind_of((base_ + "/ART").c_str(), true), FileKind::kFolder);
    EXPECT_EQ(host::kind_of((base_ + "/art/logo.ANS").c_str(), false), FileKind::kRegular);
    EXPECT_EQ(host::kind_of((base_ + "/none").c_str(), true), FileKind::kMissing);

    HostPath resolved;
    FileKind kind = FileKind::kRegular;
    EXPECT_FALSE(host::real_path((base_ + "/none/x").c_str(), resolved, kind, error));
    EXPECT_EQ(kind, FileKind::kMissing);

    std::string names;
    ASSERT_TRUE(list_names(base_, names));
    EXPECT_EQ(names, "Art;");

    const testing::PiecesRead logo = testing::read_in_pieces((base_ + "/ART/LOGO.ANS").c_str(), 2);
    EXPECT_TRUE(logo.read);
    EXPECT_EQ(logo.text, "art");
    EXPECT_EQ(logo.largest, 2U);
    // The file read is known by the identity a look at it gives; the empty
    // device by none.
    Folder art;
    ASSERT_TRUE(host::open_folder((base_ + "/ART").c_str(), art, error));
    FileStatus logo_status;
    EXPECT_TRUE(host::status_in(art, "LOGO.ANS", logo_status, error));
    host::close_folder(art);
    EXPECT_TRUE(logo.identity.known());
    EXPECT_TRUE(logo.identity == logo_status.identity);
    const testing::PiecesRead empty = testing::read_in_pieces("//./NUL", 8);
    EXPECT_TRUE(empty.read);
    EXPECT_FALSE(empty.identity.known());
    const testing::PiecesRead folder = testing::read_in_pieces((base_ + "/ART").c_str(), 8);
    EXPECT_FALSE(folder.read);
    EXPECT_EQ(folder.kind, FileKind::kFolder);
}

// The working folder is told from every other folder, whatever case its
// path is typed in.
TEST_F(WindowsFiles, TellsTheWorkingFolderFromAnother) {
    wchar_t before[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_NE(SetCurrentDirectoryW((folder_ + L"\\Art").c_str()), 0);
    const auto is_working = [](const std::string& path) {
        Folder folder;
        int error = 0;
        if (!host::open_folder(path.c_str(), folder, error)) return false;
        const bool working = host::is_working_folder(folder);
        host::close_folder(folder);
        return working;
    };
    EXPECT_TRUE(is_working(base_ + "/Art"));
    EXPECT_TRUE(is_working(base_ + "/ART"));
    EXPECT_TRUE(is_working(base_ + "/Art/."));
    EXPECT_FALSE(is_working(base_));
    EXPECT_FALSE(is_working(base_.substr(0, 2) + "/"));
    SetCurrentDirectoryW(before);
}

// A folder opened once is where the new file is made, looked at again and
// given the script's name, or removed, though its path names another
// folder by now: nothing reaches the folder at that path. (Wine cannot
// rename in a folder moved since it was opened, and says so; Windows
// renames there.)
TEST_F(WindowsFiles, WritesOnlyInTheFolderItOpened) {
    Folder folder;
    int error = 0;
    ASSERT_TRUE(host::open_folder((base_ + "/Art").c_str(), folder, error));
    ASSERT_NE(MoveFileW((folder_ + L"\\Art").c_str(), (folder_ + L"\\Moved").c_str()), 0);
    ASSERT_NE(CreateDirectoryW((folder_ + L"\\Art").c_str(), nullptr), 0);
    NewFile file;
    FileStatus old;
    ASSERT_TRUE(host::status_in(folder, "Logo.ans", old, error)) << error;
    ASSERT_TRUE(host::create_in(folder, ".mklaunch-", "Logo.ans", old, file, error)) << error;
    EXPECT_TRUE(host::write_file(file.file, "new", 3, error));
    EXPECT_TRUE(host::close_file(file.file, error));
    FileStatus status;
    EXPECT_TRUE(host::status_in(folder, file.name, status, error));
    EXPECT_TRUE(status.identity == file.identity);
    EXPECT_EQ(status.size, 3U);
    const char* aside = nullptr;
    const bool placed = host::replace_in(folder, file.name, "Logo.ans", true, aside, error);
    if (!placed) host::remove_in(folder, file.name, file.identity);
    host::close_folder(folder);

    const auto names_in = [](const std::string& path) {
        std::string names;
        list_names(path, names);
        return names;
    };
    EXPECT_EQ(names_in(base_ + "/Art"), "");
    EXPECT_EQ(testing::read_in_pieces((base_ + "/Moved/Logo.ans").c_str(), 8).text,
              placed ? "new" : "art");
    // Wine goes by the folder's old path to rename and to remove a file,
    // so that the new file stays beside the old script there (measured);
    // Windows goes by the folder's handle.
    const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    const std::string left = wine && !placed ? std::string(file.name) + ";" : "";
    EXPECT_EQ(names_in(base_ + "/Moved"), left + "Logo.ans;");
    if (!left.empty()) {
        DeleteFileW(
            (folder_ + L"\\Moved\\" + std::wstring(file.name, file.name + std::strlen(file.name)))
                .c_str());
    }
    RemoveDirectoryW((folder_ + L"\\Art").c_str());
    MoveFileW((folder_ + L"\\Moved").c_str(), (folder_ + L"\\Art").c_str());
}

// NUL is a device wherever it is named, and reads as an empty file.
TEST(WindowsHost, TakesNulForTheDevice) {
    HostPath absolute;
    int error = 0;
    ASSERT_TRUE(host::absolute_path("NUL", false, absolute, error));
    EXPECT_EQ(std::string(absolute), "//./NUL");
    EXPECT_EQ(host::kind_of(absolute, true), FileKind::kDevice);
    const testing::PiecesRead nul = testing::read_in_pieces(absolute, 8);
    EXPECT_TRUE(nul.read);
    EXPECT_EQ(nul.text, "");
}

}  // namespace
}  // namespace mklaunch

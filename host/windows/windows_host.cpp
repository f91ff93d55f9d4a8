// The host operations on Windows, through the wide API: names in UTF-16,
// matched in any case; paths with drive letters or UNC shares, either
// separator, "\\?\" prefixes; file identity from the handle.
#include <aclapi.h>
#include <shlobj.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <winternl.h>

#include <cstring>
#include <cwchar>

#include "host/host.h"
#include "host/path_names.h"
#include "host/text.h"
#include "host/windows/wide.h"

namespace mklaunch::host {

HostSystem system() {
    return HostSystem::kWindows;
}

bool ignores_case() {
    return true;
}

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

namespace {

// Past the next separator after at, or the end.
size_t past_name(const char* path, size_t at) {
    while (path[at] != '\0' && !is_separator(path[at])) ++at;
    return path[at] == '\0' ? at : at + 1;
}

}  // namespace

namespace {

// The root of a path without a "\\?\" prefix: "C:\", "\\server\share\".
size_t plain_root_length(const char* path) {
    if (path[0] != '\0' && path[1] == ':' && is_separator(path[2])) return 3;
    if (is_separator(path[0]) && is_separator(path[1]) && path[2] != '\0') {
        return past_name(path, past_name(path, 2));
    }
    return 0;
}

}  // namespace

bool names_a_stream(const char* name) {
    return std::strchr(name, ':') != nullptr;
}

size_t root_length(const char* path) {
    const bool prefixed = is_separator(path[0]) && is_separator(path[1]) &&
                          (path[2] == '?' || path[2] == '.') && is_separator(path[3]);
    if (!prefixed) return plain_root_length(path);
    // "\\?\UNC\server\share\", "\\?\C:\", "\\.\NUL"
    if (ascii_upper(path[4]) == 'U' && ascii_upper(path[5]) == 'N' && ascii_upper(path[6]) == 'C' &&
        is_separator(path[7])) {
        return past_name(path, past_name(path, 8));
    }
    const size_t rest = plain_root_length(path + 4);
    return rest > 0 ? 4 + rest : past_name(path, 4);
}

int error_for(Condition condition) {
    switch (condition) {
        case Condition::kNameTooLong:
            return ERROR_FILENAME_EXCED_RANGE;
        case Condition::kNotAFolder:
            return ERROR_DIRECTORY;
        case Condition::kIsAFolder:  // what Windows answers for a folder opened as a file
        case Condition::kDenied:
            return ERROR_ACCESS_DENIED;
        case Condition::kChanged:
            return ERROR_FILE_INVALID;
    }
    return ERROR_INVALID_FUNCTION;
}

const char* error_text(int error) {
    static wchar_t wide[512];
    static char text[1536];
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), wide,
                       sizeof wide / sizeof wide[0], nullptr);
    if (length == 0 || !to_utf8(wide, text, sizeof text)) {
        std::memcpy(text, "Windows error ", 14);
        size_t end = 14;
        char digits[12];
        size_t count = 0;
        auto number = static_cast<unsigned>(error);
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0) text[end++] = digits[--count];
        text[end] = '\0';
        return text;
    }
    // Without the line end and the full stop Windows ends its text with.
    size_t end = std::strlen(text);
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == '.' ||
                       text[end - 1] == ' ')) {
        --end;
    }
    text[end] = '\0';
    return text;
}

namespace {

// The wide form of a path for the system's calls. One as long as Windows'
// old limit, or longer, is given the "\\?\" (or "\\?\UNC\") prefix
// that lifts it: a path in the one form is whole already, with no "." or
// ".." left to apply.
const wchar_t* wide_path(const char* path, WidePath& out) {
    if (!to_wide(path, out, true)) return nullptr;
    const size_t length = std::wcslen(out);
    const bool drive = out[0] != L'\0' && out[1] == L':' && out[2] == L'\\';
    const bool share = out[0] == L'\\' && out[1] == L'\\' && out[2] != L'?' && out[2] != L'.';
    if (length < MAX_PATH - 12 || (!drive && !share)) return &out[0];
    const wchar_t* const prefix = drive ? L"\\\\?\\" : L"\\\\?\\UNC";
    const size_t prefix_length = std::wcslen(prefix);
    // A share's "\\server" keeps one of its two separators, after "UNC".
    const size_t dropped = drive ? 0 : 1;
    if (prefix_length + length - dropped >= kWidePathMax) return nullptr;
    std::wmemmove(out + prefix_length, out + dropped, length - dropped + 1);
    std::wmemcpy(out, prefix, prefix_length);
    return &out[0];
}

// A path Windows gave, into the one form, without a '/' at its end but a
// root's.
bool from_windows(const wchar_t* path, HostPath& out) {
    if (!to_one_form(path, out)) return false;
    size_t end = std::strlen(out);
    const size_t root = root_length(out);
    while (end > root && out[end - 1] == '/') out[--end] = '\0';
    return true;
}

bool failed(int& error) {
    error = static_cast<int>(GetLastError());
    return false;
}

bool is_missing(int error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
           error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH || error == ERROR_DIRECTORY ||
           error == ERROR_NOT_READY;
}

// A device's name in the one form: "//./NUL".
bool is_device_path(const char* path) {
    return std::strncmp(path, "//./", 4) == 0;
}

}  // namespace

bool working_folder(bool /*logical*/, HostPath& out, int& error) {
    // Windows keeps one working folder, with its links as given.
    static WidePath wide;
    const DWORD length = GetCurrentDirectoryW(kWidePathMax, wide);
    if (length == 0) return failed(error);
    if (length >= kWidePathMax || !from_windows(wide, out)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    return true;
}

namespace {

// The names of full that exist spelled as on disk, looked up one by one
// from its root: for a path too long for GetLongPathNameW, which Wine's
// answers by writing past its own buffers. The rest, from the first name
// that is not there, is left as typed.
// cppcheck-suppress constParameter ; its names are written in place
void take_case_name_by_name(WidePath& full) {
    static WidePath prefixed;
    constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
    constexpr size_t kPrefixLength = sizeof kLongPrefix / sizeof kLongPrefix[0] - 1;
    const size_t length = std::wcslen(full);
    // A share would want "\\?\UNC\": its names are left as typed. A
    // drive's root, "C:\", keeps its case.
    constexpr size_t kRootLength = 3;
    if (full[0] == L'\\' || length < kRootLength || kPrefixLength + length >= kWidePathMax) return;
    std::wmemcpy(prefixed, kLongPrefix, kPrefixLength);
    std::wmemcpy(prefixed + kPrefixLength, full, length + 1);
    for (size_t at = kRootLength; at < length;) {
        size_t end = at;
        while (end < length && full[end] != L'\\') ++end;
        const wchar_t kept = prefixed[kPrefixLength + end];
        prefixed[kPrefixLength + end] = L'\0';
        WIN32_FIND_DATAW found;
        HANDLE search =
            FindFirstFileExW(prefixed, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        prefixed[kPrefixLength + end] = kept;
        if (search == INVALID_HANDLE_VALUE) return;
        FindClose(search);
        if (std::wcslen(found.cFileName) != end - at) return;
        std::wmemcpy(full + at, found.cFileName, end - at);
        std::wmemcpy(prefixed + kPrefixLength + at, found.cFileName, end - at);
        at = end + 1;
    }
}

// full spelled as on disk, where it names a file or folder that is there
// and no link on its way leads elsewhere: the system's final path for it
// then differs from it in case alone. False, with full as it was, where
// not. One open costs a fraction of a long-name lookup, which under Wine
// lists every folder on the way.
bool take_case_of_final_path(WidePath& full) {
    static WidePath final_path;
    constexpr wchar_t kLongPrefix[] = L"\\\\?\\";
    constexpr size_t kPrefixLength = sizeof kLongPrefix / sizeof kLongPrefix[0] - 1;
    const size_t length = std::wcslen(full);
    if (length < 3 || full[1] != L':' || full[2] != L'\\') return false;
    HANDLE handle = CreateFileW(full, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const DWORD got =
        GetFinalPathNameByHandleW(handle, final_path, kWidePathMax, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    if (got != kPrefixLength + length ||
        std::wcsncmp(final_path, kLongPrefix, kPrefixLength) != 0 ||
        CompareStringOrdinal(final_path + kPrefixLength, static_cast<int>(length), full,
                             static_cast<int>(length), TRUE) != CSTR_EQUAL) {
        return false;
    }
    std::wmemcpy(full, final_path + kPrefixLength, length);
    return true;
}

// full with the names that exist spelled as on disk, whatever case they
// were typed in; links are kept. The longest leading part that exists is
// looked up, and the rest left as typed.
void take_case_on_disk(WidePath& full) {
    if (std::wcslen(full) >= MAX_PATH) {
        take_case_name_by_name(full);
        return;
    }
    if (take_case_of_final_path(full)) return;
    static WidePath long_form;
    const size_t length = std::wcslen(full);
    size_t cut = length;
    for (;;) {
        const wchar_t kept = full[cut];
        full[cut] = L'\0';
        // The longest part that is there is found by its attributes, which
        // costs far less than a long-name lookup, made then only once.
        const bool there = GetFileAttributesW(full) != INVALID_FILE_ATTRIBUTES;
        const DWORD got = there ? GetLongPathNameW(full, long_form, kWidePathMax) : 0;
        full[cut] = kept;
        // The same length: the case of the names is all that may change.
        if (got == cut) {
            std::wmemcpy(full, long_form, cut);
            return;
        }
        while (cut > 0 && full[cut - 1] != L'\\') --cut;
        if (cut <= 3) return;
        --cut;
    }
}

}  // namespace

bool absolute_path(const char* typed, bool /*logical*/, HostPath& out, int& error) {
    error = 0;
    static WidePath wide;
    static WidePath full;
    // A path longer than a host path may be is refused before any call,
    // as one that does not fit.
    if (std::strlen(typed) >= kHostPathMax || !to_wide(typed, wide, false)) return false;
    const DWORD length = GetFullPathNameW(wide, kWidePathMax, full, nullptr);
    if (length == 0) return failed(error);
    if (length >= kWidePathMax) return false;
    take_case_on_disk(full);
    return from_windows(full, out);
}

namespace {

// Whether no name on the way to path, nor path itself, is a link or
// junction.
bool has_no_link(const char* path) {
    static HostPath prefix;
    static WidePath wide;
    const size_t root = root_length(path);
    const size_t length = std::strlen(path);
    for (size_t end = root; end <= length; ++end) {
        if (end < length && path[end] != '/') continue;
        if (end == root) continue;
        std::memcpy(prefix, path, end);
        prefix[end] = '\0';
        const DWORD attributes =
            wide_path(prefix, wide) != nullptr ? GetFileAttributesW(wide) : INVALID_FILE_ATTRIBUTES;
        if (attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool real_path(const char* path, HostPath& out, FileKind& kind, int& error) {
    static WidePath wide;
    static WidePath final_path;
    kind = FileKind::kRegular;
    if (is_device_path(path)) return copy_path(out, path) || failed(error);
    if (wide_path(path, wide) == nullptr) {
        error = ERROR_INVALID_NAME;
        kind = FileKind::kMissing;
        return false;
    }
    // The folder flag lets a folder be opened too.
    HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failed(error);
        if (is_missing(error)) kind = FileKind::kMissing;
        return false;
    }
    const DWORD length =
        GetFinalPathNameByHandleW(handle, final_path, kWidePathMax, FILE_NAME_NORMALIZED);
    if (length == 0) failed(error);
    CloseHandle(handle);
    // Wine gives no final path longer than Windows' old limit; a path with
    // no link on its way is its own.
    if (length == 0 && error == ERROR_MORE_DATA && has_no_link(path)) {
        if (!copy_path(out, path)) return failed(error);
        // As the system names its drives, in upper case.
        if (out[1] == ':') out[0] = ascii_upper(out[0]);
        return true;
    }
    if (length == 0) return false;
    if (length >= kWidePathMax || !from_windows(final_path, out)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    return true;
}

namespace {

FileKind kind_of_attributes(DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::kMissing;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return FileKind::kLink;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::kFolder : FileKind::kRegular;
}

}  // namespace

FileKind kind_of(const char* path, bool follow_link) {
    if (is_device_path(path)) return FileKind::kDevice;
    static WidePath wide;
    if (wide_path(path, wide) == nullptr) return FileKind::kMissing;
    const FileKind kind = kind_of_attributes(GetFileAttributesW(wide));
    if (kind != FileKind::kLink || !follow_link) return kind;
    // Where a link or junction leads, itself no link.
    HostPath resolved;
    FileKind ignored = FileKind::kMissing;
    int error = 0;
    if (!real_path(path, resolved, ignored, error) || wide_path(resolved, wide) == nullptr) {
        return FileKind::kMissing;
    }
    return kind_of_attributes(GetFileAttributesW(wide));
}

bool list_folder(const char* folder, FolderVisit visit, void* context, int& error) {
    static WidePath pattern;
    if (wide_path(folder, pattern) == nullptr) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    const size_t end = std::wcslen(pattern);
    if (end + 3 > kWidePathMax) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    std::wcscpy(pattern + end, end > 0 && pattern[end - 1] == L'\\' ? L"*" : L"\\*");
    WIN32_FIND_DATAW found;
    HANDLE search =
        FindFirstFileExW(pattern, FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return failed(error);
    error = 0;
    char name[kHostNameMax];
    bool stopped = false;  // by visit, which leaves the system's last error as it will
    do {
        if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) {
            continue;
        }
        stopped = to_utf8(found.cFileName, name, sizeof name) &&
                  !visit(context, name, kind_of_attributes(found.dwFileAttributes));
    } while (!stopped && FindNextFileW(search, &found) != 0);
    if (!stopped && GetLastError() != ERROR_NO_MORE_FILES) error = static_cast<int>(GetLastError());
    FindClose(search);
    return error == 0;
}

namespace {

// What the system tells of an open file.
struct Information {
    FileIdentity identity;
    uint64_t size = 0;
    DWORD attributes = 0;
};

bool information_of(HANDLE handle, Information& information) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(handle, &info) == 0) return false;
    information.identity = {info.dwVolumeSerialNumber,
                            (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    information.size = (uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    information.attributes = info.dwFileAttributes;
    return true;
}

}  // namespace

bool read_file(const char* path, char* buffer, size_t capacity,
               bool (*take)(void* context, size_t size), void* context, FileKind& kind,
               FileIdentity& identity, int& error) {
    kind = FileKind::kRegular;
    identity = {};
    if (std::strcmp(path, "//./NUL") == 0) return true;  // an empty file
    static WidePath wide;
    if (wide_path(path, wide) == nullptr) {
        kind = FileKind::kMissing;
        error = ERROR_INVALID_NAME;
        return false;
    }
    const FileKind found = kind_of(path, true);
    if (found != FileKind::kRegular) {
        kind = found;
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    HANDLE file = CreateFileW(wide, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return failed(error);
    if (GetFileType(file) != FILE_TYPE_DISK) {
        kind = GetFileType(file) == FILE_TYPE_PIPE ? FileKind::kFifo : FileKind::kDevice;
        CloseHandle(file);
        return false;
    }
    // A file whose identity the system does not give is still read, but
    // not known by it.
    if (Information information; information_of(file, information)) {
        identity = information.identity;
    }
    error = 0;
    for (;;) {
        DWORD got = 0;
        const auto asked = static_cast<DWORD>(capacity < 65536 ? capacity : 65536);
        if (ReadFile(file, buffer, asked, &got, nullptr) == 0) {
            failed(error);
            break;
        }
        if (got == 0 || !take(context, got)) break;
    }
    CloseHandle(file);
    return error == 0;
}

namespace {

// A system DLL, loaded from the system's own folder only, so that no DLL
// of that name in the working folder or the program's is taken for it.
HMODULE load_system_library(const wchar_t* name) {
    static WidePath path;
    const UINT length = GetSystemDirectoryW(path, kWidePathMax);
    const size_t name_length = std::wcslen(name);
    if (length == 0 || length + 1 + name_length >= kWidePathMax) return nullptr;
    path[length] = L'\\';
    std::wmemcpy(path + length + 1, name, name_length + 1);
    return LoadLibraryW(path);
}

// The shell's local application-data folder, from SHELL32 and OLE32,
// loaded only now: a run that needs them not loads neither, nor the dozen
// DLLs they bring, which cost about a third of a start.
bool known_local_app_data(HostPath& folder) {
    using GetFolder = HRESULT(WINAPI*)(REFKNOWNFOLDERID, DWORD, HANDLE, PWSTR*);
    using FreeMemory = void(WINAPI*)(LPVOID);
    HMODULE shell = load_system_library(L"shell32.dll");
    HMODULE ole = load_system_library(L"ole32.dll");
    if (shell == nullptr || ole == nullptr) return false;
    // GetProcAddress's way: through void (*)(), which any function pointer
    // may be cast to and back.
    using AnyFunction = void (*)();
    // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast)
    const auto get_folder = reinterpret_cast<GetFolder>(
        reinterpret_cast<AnyFunction>(GetProcAddress(shell, "SHGetKnownFolderPath")));
    const auto free_memory = reinterpret_cast<FreeMemory>(
        reinterpret_cast<AnyFunction>(GetProcAddress(ole, "CoTaskMemFree")));
    // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
    if (get_folder == nullptr || free_memory == nullptr) return false;
    PWSTR path = nullptr;
    const bool known =
        get_folder(FOLDERID_LocalAppData, 0, nullptr, &path) == S_OK && from_windows(path, folder);
    free_memory(path);
    return known;
}

}  // namespace

// LOCALAPPDATA where it is an absolute path, as HOME is on POSIX; else
// the shell's folder.
bool user_folder(UserFolder base, HostPath& out) {
    if (base != UserFolder::kLocalAppData) return false;
    static HostPath folder;
    static bool known = false;
    if (known) return copy_path(out, folder);
    static WidePath set;
    const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", set, kWidePathMax);
    const bool absolute = length > 2 && length < kWidePathMax &&
                          ((set[1] == L':' && (set[2] == L'\\' || set[2] == L'/')) ||
                           (set[0] == L'\\' && set[1] == L'\\'));
    known = absolute ? from_windows(set, folder) : known_local_app_data(folder);
    return known && copy_path(out, folder);
}

// A file's owner is part of its security, not a number: none names one
// here.
const char* user_name(uint32_t /*owner*/) {
    return nullptr;
}

const char* home_folder(const char*& why) {
    why = "Windows gives a program no home folder for '~' to stand for";
    return nullptr;
}

const char* home_of_user(const char* /*name*/, size_t /*length*/, const char*& why) {
    return home_folder(why);
}

namespace {

bool write_all(HANDLE handle, const char* bytes, size_t count) {
    while (count > 0) {
        DWORD written = 0;
        const auto asked = static_cast<DWORD>(count < 65536 ? count : 65536);
        if (WriteFile(handle, bytes, asked, &written, nullptr) == 0) return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

// Text to a console goes through its own wide call, so that names that
// are not ASCII show right; elsewhere the UTF-8 bytes go as they are.
bool write_to_console(HANDLE handle, const char* bytes, size_t count) {
    static wchar_t wide[8192];
    const int units = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), wide,
                                          sizeof wide / sizeof wide[0]);
    DWORD written = 0;
    return units > 0 &&
           WriteConsoleW(handle, wide, static_cast<DWORD>(units), &written, nullptr) != 0;
}

}  // namespace

bool write_stream(Stream stream, const char* bytes, size_t count) {
    HANDLE handle = GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (count > 0 && count < 8192 && GetConsoleMode(handle, &mode) != 0) {
        return write_to_console(handle, bytes, count);
    }
    return write_all(handle, bytes, count);
}

namespace {

// The number that tells an open file or folder from every other on its
// volume, as the file system keeps it.
bool file_number_of(HANDLE handle, uint64_t& number) {
    IO_STATUS_BLOCK status;
    FILE_INTERNAL_INFORMATION internal;
    if (NtQueryInformationFile(handle, &status, &internal, sizeof internal,
                               FileInternalInformation) < 0) {
        return false;
    }
    number = static_cast<uint64_t>(internal.IndexNumber.QuadPart);
    return true;
}

// Opens the file at a wide path to look at or remove, a final link not
// followed.
HANDLE open_to_look_at(const wchar_t* path, DWORD access) {
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

// The program's own file is asked for its volume only where its number
// is the one looked for: the volume costs a round trip to the mount
// manager under Wine, the number nothing.
bool is_program_file(const FileIdentity& identity) {
    static WidePath wide;
    static HostPath path;
    const DWORD length = GetModuleFileNameW(nullptr, wide, kWidePathMax);
    if (length == 0 || length >= kWidePathMax || !from_windows(wide, path) ||
        wide_path(path, wide) == nullptr) {
        return false;
    }
    HANDLE handle = CreateFileW(wide, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    uint64_t number = 0;
    Information information;
    const bool same = file_number_of(handle, number) && number == identity.number &&
                      information_of(handle, information) && information.identity == identity;
    CloseHandle(handle);
    return same;
}

bool names_standard_output(const char* output) {
    static WidePath wide;
    HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (GetFileType(handle) != FILE_TYPE_DISK || wide_path(output, wide) == nullptr) return false;
    HANDLE named = open_to_look_at(wide, 0);
    if (named == INVALID_HANDLE_VALUE) return false;
    Information of_named;
    Information of_output;
    const bool same = information_of(named, of_named) && information_of(handle, of_output) &&
                      of_named.identity == of_output.identity;
    CloseHandle(named);
    return same;
}

// --- Files written ---

namespace {

HANDLE handle_of(intptr_t handle) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr): a HANDLE kept as a number
    return reinterpret_cast<HANDLE>(handle);
}

intptr_t number_of(HANDLE handle) {
    return reinterpret_cast<intptr_t>(handle);
}

// A new name: prefix and eight hexadecimal digits of number.
bool make_new_name(const char* prefix, unsigned number, char (&out)[kHostNameMax]) {
    const size_t length = std::strlen(prefix);
    if (length + 9 > sizeof out) return false;
    std::memcpy(out, prefix, length);
    for (int i = 7; i >= 0; --i) {
        out[length + static_cast<size_t>(i)] = "0123456789abcdef"[number & 15U];
        number >>= 4U;
    }
    out[length + 8] = '\0';
    return true;
}

}  // namespace

bool open_folder(const char* path, Folder& folder, int& error) {
    static WidePath wide;
    if (!copy_path(folder.path, path)) {
        error = ERROR_FILENAME_EXCED_RANGE;
        return false;
    }
    if (wide_path(path, wide) == nullptr) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    HANDLE handle = CreateFileW(wide, FILE_LIST_DIRECTORY,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed(error);
    // Its attributes alone: the identity's volume serial number comes from
    // the volume manager, a round trip to another process under Wine that
    // costs more than the rest of a run's file calls.
    FILE_BASIC_INFO basic;
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) == 0 ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        error = ERROR_DIRECTORY;
        return false;
    }
    folder.handle = number_of(handle);
    return true;
}

namespace {

// Whether two open folders are one: the same number on the volume and
// the same final path, for a folder has one path only, so that two on
// two volumes never share both. Both are answered far sooner than the
// volume's serial number, which Wine asks its mount manager for in
// another process. Where a final path cannot be had (a volume without a
// letter), their identities tell.
bool same_folder(HANDLE a, HANDLE b) {
    uint64_t number_a = 0;
    uint64_t number_b = 0;
    if (!file_number_of(a, number_a) || !file_number_of(b, number_b) || number_a != number_b) {
        return false;
    }
    static WidePath path_a;
    static WidePath path_b;
    const DWORD got_a = GetFinalPathNameByHandleW(a, path_a, kWidePathMax, FILE_NAME_NORMALIZED);
    const DWORD got_b = GetFinalPathNameByHandleW(b, path_b, kWidePathMax, FILE_NAME_NORMALIZED);
    if (got_a > 0 && got_a < kWidePathMax && got_b > 0 && got_b < kWidePathMax) {
        return got_a == got_b && std::wmemcmp(path_a, path_b, got_a) == 0;
    }
    Information of_a;
    Information of_b;
    return information_of(a, of_a) && information_of(b, of_b) && of_a.identity == of_b.identity;
}

}  // namespace

bool is_working_folder(const Folder& folder) {
    HANDLE working = CreateFileW(L".", 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (working == INVALID_HANDLE_VALUE) return false;
    const bool same = same_folder(working, handle_of(folder.handle));
    CloseHandle(working);
    return same;
}

namespace {

// The volume serial number of the folder open by handle, asked for once
// while it is open: a round trip to the mount manager under Wine.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
intptr_t volume_known_for = -1;
uint64_t known_volume = 0;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

bool volume_of(const Folder& folder, uint64_t& volume) {
    if (volume_known_for != folder.handle) {
        Information information;
        if (!information_of(handle_of(folder.handle), information)) return false;
        known_volume = information.identity.device;
        volume_known_for = folder.handle;
    }
    volume = known_volume;
    return true;
}

// Opens name in folder through the folder's handle, so that it is the
// name in that folder, whatever the folder's path names by now: the
// access, sharing, disposition and options NtCreateFile takes, the case
// of the name ignored as Windows ignores it. INVALID_HANDLE_VALUE where
// it fails, with error and the last error set to why.
HANDLE open_in(const Folder& folder, const char* name, ACCESS_MASK access, ULONG share,
               ULONG disposition, ULONG options, int& error) {
    static WidePath wide;
    if (!to_wide(name, wide, false)) {
        error = ERROR_INVALID_NAME;
        SetLastError(ERROR_INVALID_NAME);
        return INVALID_HANDLE_VALUE;
    }
    const auto bytes = static_cast<USHORT>(std::wcslen(wide) * sizeof(wchar_t));
    UNICODE_STRING wide_name = {bytes, bytes, wide};
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &wide_name, OBJ_CASE_INSENSITIVE,
                               handle_of(folder.handle), nullptr);
    IO_STATUS_BLOCK io;
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS status =
        NtCreateFile(&handle, access | SYNCHRONIZE | FILE_READ_ATTRIBUTES, &attributes, &io,
                     nullptr, FILE_ATTRIBUTE_NORMAL, share, disposition,
                     options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (status < 0) {
        error = static_cast<int>(RtlNtStatusToDosError(status));
        SetLastError(static_cast<DWORD>(error));
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

// Opens name in folder to look at or remove, a final link not followed.
HANDLE open_to_look_at_in(const Folder& folder, const char* name, ACCESS_MASK access, int& error) {
    return open_in(folder, name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                   FILE_OPEN, FILE_OPEN_FOR_BACKUP_INTENT | FILE_OPEN_REPARSE_POINT, error);
}

// What the system tells of a file opened in folder. A name in a folder,
// itself opened where it is a link, is on the folder's volume: the
// serial number asked for once serves every file in it.
bool information_in(const Folder& folder, HANDLE handle, Information& information) {
    FILE_BASIC_INFO basic;
    FILE_STANDARD_INFO standard;
    if (GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) == 0 ||
        GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard) == 0 ||
        !file_number_of(handle, information.identity.number) ||
        !volume_of(folder, information.identity.device)) {
        return false;
    }
    information.size = static_cast<uint64_t>(standard.EndOfFile.QuadPart);
    information.attributes = basic.FileAttributes;
    return true;
}

}  // namespace

void close_folder(Folder& folder) {
    if (folder.handle == volume_known_for) volume_known_for = -1;
    if (folder.handle != -1) CloseHandle(handle_of(folder.handle));
    folder.handle = -1;
}

bool status_in(const Folder& folder, const char* name, FileStatus& status, int& error) {
    status = FileStatus{};
    HANDLE handle = open_to_look_at_in(folder, name, 0, error);
    if (handle == INVALID_HANDLE_VALUE) return is_missing(error);
    Information information;
    const bool known = information_in(folder, handle, information);
    if (!known) failed(error);
    CloseHandle(handle);
    if (!known) return false;
    status.kind = kind_of_attributes(information.attributes);
    status.identity = information.identity;
    status.size = information.size;
    status.read_only = (information.attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return true;
}

namespace {

// Whether a call failed only because another program has the file open
// for a moment: an indexer, a virus scanner, or another run putting its
// script in place.
bool is_busy(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
           error == ERROR_LOCK_VIOLATION;
}

// Waits before the next try of a call that found the file busy, longer
// each time: false, with nothing waited, once the tries are used up, at
// about a quarter of a second in all.
bool wait_while_busy(int& tries) {
    constexpr int kTries = 8;
    if (tries >= kTries || !is_busy(GetLastError())) return false;
    Sleep(1U << static_cast<unsigned>(tries++));
    return true;
}

// The new file, opened by its name in folder to take the script's.
HANDLE open_new_file(const Folder& folder, const char* name, int& error) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    int tries = 0;
    do {
        handle =
            open_in(folder, name, DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    FILE_OPEN, FILE_NON_DIRECTORY_FILE | FILE_OPEN_REPARSE_POINT, error);
    } while (handle == INVALID_HANDLE_VALUE && wait_while_busy(tries));
    return handle;
}

// Gives the open file fresh the name name in folder, over a file there:
// one rename by the system, in the folder the run holds, whatever its path
// names by now.
bool take_name(HANDLE fresh, const Folder& folder, const char* name, int& error) {
    static WidePath wide;
    if (!to_wide(name, wide, false)) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    const size_t name_bytes = std::wcslen(wide) * sizeof(wchar_t);
    // The structure ends in its name, of any length.
    constexpr size_t kSize = sizeof(FILE_RENAME_INFORMATION) + kHostNameMax * sizeof(wchar_t);
    alignas(FILE_RENAME_INFORMATION) static unsigned char buffer[kSize];
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the system's record
    auto* rename = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer);
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = handle_of(folder.handle);
    rename->FileNameLength = static_cast<ULONG>(name_bytes);
    std::memcpy(rename->FileName, wide, name_bytes);
    const auto size = static_cast<ULONG>(sizeof(FILE_RENAME_INFORMATION) + name_bytes);
    int tries = 0;
    NTSTATUS status = 0;
    do {
        IO_STATUS_BLOCK io;
        status = NtSetInformationFile(fresh, &io, rename, size, FileRenameInformation);
        SetLastError(RtlNtStatusToDosError(status));
    } while (status < 0 && wait_while_busy(tries));
    if (status < 0) error = static_cast<int>(GetLastError());
    return status >= 0;
}

// The system's calls on security descriptors, which ntdll has as well as
// ADVAPI32: a run that only reads them loads no ADVAPI32, nor what it
// brings, which costs a tenth of a start under Wine.
extern "C" {
NTSTATUS NTAPI NtQuerySecurityObject(HANDLE handle, SECURITY_INFORMATION information,
                                     PSECURITY_DESCRIPTOR descriptor, ULONG length, PULONG needed);
NTSTATUS NTAPI RtlGetDaclSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, PBOOLEAN present,
                                            PACL* list, PBOOLEAN defaulted);
NTSTATUS NTAPI RtlGetControlSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor,
                                               PSECURITY_DESCRIPTOR_CONTROL control,
                                               PULONG revision);
}

// The access list of an open file, in a descriptor of its own.
class AccessList {
public:
    bool read(HANDLE handle) {
        ULONG needed = 0;
        NTSTATUS status = NtQuerySecurityObject(handle, DACL_SECURITY_INFORMATION, descriptor_,
                                                sizeof descriptor_, &needed);
        BOOLEAN present = FALSE;
        BOOLEAN defaulted = FALSE;
        SECURITY_DESCRIPTOR_CONTROL control = 0;
        ULONG revision = 0;
        if (status >= 0) {
            status = RtlGetDaclSecurityDescriptor(descriptor_, &present, &list_, &defaulted);
        }
        if (status >= 0) status = RtlGetControlSecurityDescriptor(descriptor_, &control, &revision);
        if (status < 0) {
            SetLastError(RtlNtStatusToDosError(status));
            return false;
        }
        if (present == FALSE) list_ = nullptr;
        is_protected_ = (control & SE_DACL_PROTECTED) != 0;
        return true;
    }

    [[nodiscard]] bool operator==(const AccessList& other) const {
        if (is_protected_ != other.is_protected_ ||
            (list_ == nullptr) != (other.list_ == nullptr)) {
            return false;
        }
        return list_ == nullptr || (list_->AclSize == other.list_->AclSize &&
                                    std::memcmp(list_, other.list_, list_->AclSize) == 0);
    }

    [[nodiscard]] PACL list() const { return list_; }
    [[nodiscard]] bool is_protected() const { return is_protected_; }  // inherits nothing

private:
    // A descriptor with its access list alone: the header and a list of
    // at most 64 KiB.
    alignas(8) unsigned char descriptor_[64 + 65536] = {};
    PACL list_ = nullptr;
    bool is_protected_ = false;
};

// The old file's attributes and access list, read through a handle of its
// own opened in folder, a file that another program has open for a moment
// waited for.
bool read_old_file(const Folder& folder, const char* name, DWORD& attributes, AccessList& list,
                   int& error) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    int tries = 0;
    do {
        handle = open_to_look_at_in(folder, name, READ_CONTROL, error);
    } while (handle == INVALID_HANDLE_VALUE && wait_while_busy(tries));
    if (handle == INVALID_HANDLE_VALUE) return false;
    FILE_BASIC_INFO basic;
    const bool read =
        GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic) != 0 &&
        list.read(handle);
    if (read) {
        attributes = basic.FileAttributes;
    } else {
        failed(error);
    }
    CloseHandle(handle);
    return read;
}

// Gives the open file fresh the access list list, through ADVAPI32's
// SetSecurityInfo, which also gives it what it inherits where the list
// does: loaded only now, when a new file has not inherited the list.
DWORD set_access_list(HANDLE fresh, const AccessList& list) {
    using SetInfo =
        DWORD(WINAPI*)(HANDLE, SE_OBJECT_TYPE, SECURITY_INFORMATION, PSID, PSID, PACL, PACL);
    HMODULE advapi = load_system_library(L"advapi32.dll");
    if (advapi == nullptr) return GetLastError();
    using AnyFunction = void (*)();
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): GetProcAddress's way
    const auto set_info = reinterpret_cast<SetInfo>(
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast)
        reinterpret_cast<AnyFunction>(GetProcAddress(advapi, "SetSecurityInfo")));
    if (set_info == nullptr) return GetLastError();
    const DWORD protection = list.is_protected() ? PROTECTED_DACL_SECURITY_INFORMATION
                                                 : UNPROTECTED_DACL_SECURITY_INFORMATION;
    return set_info(fresh, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION | protection, nullptr, nullptr,
                    list.list(), nullptr);
}

// Gives the new file fresh the old file's access list old, so that the
// script's access is neither widened nor narrowed. A new file in the same
// folder mostly has it already, inherited; where it has not, the list is
// set and read back, for a system that keeps access its own way (Wine
// maps it to POSIX permissions) may not take it as it is.
bool keep_access_list(const AccessList& old, HANDLE fresh, NewFile& file, int& error) {
    static AccessList now;
    if (!now.read(fresh)) return failed(error);
    if (now == old) return true;
    const DWORD result = set_access_list(fresh, old);
    if (result != ERROR_SUCCESS) {
        error = static_cast<int>(result);
        return false;
    }
    if (!now.read(fresh)) return failed(error);
    if (now == old) return true;
    file.access_not_kept = true;
    error = ERROR_ACCESS_DENIED;
    return false;
}

}  // namespace

// The new file takes the old one's hidden, system and archive attributes,
// and its access list, here, before it is written.
bool create_in(const Folder& folder, const char* prefix, const char* like,
               const FileStatus& /*like_status*/, NewFile& file, int& error) {
    static AccessList old_access;
    DWORD attributes = FILE_ATTRIBUTE_NORMAL;
    if (like != nullptr) {
        DWORD old = 0;
        if (!read_old_file(folder, like, old, old_access, error)) return false;
        const DWORD kept =
            old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
        if (kept != 0) attributes = kept;
    }
    unsigned number = GetCurrentProcessId() * 2654435761U ^ GetTickCount();
    for (int attempt = 0; attempt < 100; ++attempt, number = number * 1103515245U + 12345U) {
        if (!make_new_name(prefix, number, file.name)) {
            error = ERROR_FILENAME_EXCED_RANGE;
            return false;
        }
        HANDLE handle =
            open_in(folder, file.name, GENERIC_WRITE | DELETE | READ_CONTROL | WRITE_DAC,
                    FILE_SHARE_READ, FILE_CREATE, FILE_NON_DIRECTORY_FILE, error);
        if (handle == INVALID_HANDLE_VALUE && error == ERROR_ALREADY_EXISTS) continue;
        if (handle == INVALID_HANDLE_VALUE) {
            file.name[0] = '\0';
            return false;
        }
        Information information;
        const bool known = information_in(folder, handle, information);
        if (!known) failed(error);
        if (!known || (like != nullptr && !keep_access_list(old_access, handle, file, error))) {
            // Created, but not to be told from another file, or not to hold
            // the script: taken back now.
            FILE_DISPOSITION_INFO dispose = {TRUE};
            SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
            CloseHandle(handle);
            file.name[0] = '\0';
            return false;
        }
        // Where the system does not allow it, the file keeps what it has:
        // it still holds the script.
        if (like != nullptr) {
            FILE_BASIC_INFO basic = {};
            basic.FileAttributes = attributes;
            SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic);
        }
        file.file = File{number_of(handle), false};
        file.identity = information.identity;
        return true;
    }
    error = ERROR_FILE_EXISTS;
    return false;
}

// A new file has its name from the start here.
bool name_in(const Folder& /*folder*/, const char* /*prefix*/, NewFile& /*file*/, int& /*error*/) {
    return true;
}

bool open_device(const char* path, File& file, int& error) {
    static WidePath wide;
    if (wide_path(path, wide) == nullptr) {
        error = ERROR_INVALID_NAME;
        return false;
    }
    HANDLE handle = CreateFileW(wide, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failed(error);
    if (GetFileType(handle) != FILE_TYPE_CHAR) {
        CloseHandle(handle);
        error = ERROR_FILE_EXISTS;
        return false;
    }
    file = File{number_of(handle), false};
    return true;
}

File standard_output() {
    return File{number_of(GetStdHandle(STD_OUTPUT_HANDLE)), true};
}

bool write_file(const File& file, const char* bytes, size_t count, int& error) {
    return write_all(handle_of(file.handle), bytes, count) || failed(error);
}

bool close_file(File& file, int& error) {
    HANDLE handle = handle_of(file.handle);
    file.handle = -1;
    if (file.is_standard_output || handle == INVALID_HANDLE_VALUE) return true;
    return CloseHandle(handle) != 0 || failed(error);
}

// The new file, which has the old one's attributes and access list by
// now, takes its name in one rename: nothing else is created, and nothing
// of the old one is left.
bool replace_in(const Folder& folder, const char* from, const char* to, bool /*replaces*/,
                const char*& left_aside, int& error) {
    left_aside = nullptr;
    HANDLE fresh = open_new_file(folder, from, error);
    if (fresh == INVALID_HANDLE_VALUE) return false;
    const bool placed = take_name(fresh, folder, to, error);
    CloseHandle(fresh);
    return placed;
}

// Removed by a handle that is checked to be the file identity tells.
void remove_in(const Folder& folder, const char* name, const FileIdentity& identity) {
    int error = 0;
    HANDLE handle = open_to_look_at_in(folder, name, DELETE, error);
    if (handle == INVALID_HANDLE_VALUE) return;
    Information now;
    if (information_in(folder, handle, now) && now.identity == identity) {
        FILE_DISPOSITION_INFO dispose = {TRUE};
        SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
    }
    CloseHandle(handle);
}

}  // namespace mklaunch::host

/*
 * Converts NUL-terminated strings with the Win32 code page calls into the caller's buffers, then
 * swaps path separators in place.
 */
#include "host/windows/wide.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

namespace mklaunch {

bool to_wide(const char* text, WidePath& out, bool as_path) {
    // Length -1 converts the closing NUL too, which the loop below stops at.
    const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text, -1, out,
                                          static_cast<int>(kWidePathMax));
    if (units <= 0) return false;
    if (as_path) {
        for (wchar_t* c = out; *c != L'\0'; ++c) {
            if (*c == L'/') *c = L'\\';
        }
    }
    return true;
}

bool to_utf8(const wchar_t* text, char* out, size_t capacity) {
    // Flags of 0 let an unpaired surrogate become U+FFFD instead of failing.
    return WideCharToMultiByte(CP_UTF8, 0, text, -1, out, static_cast<int>(capacity), nullptr,
                               nullptr) > 0;
}

// cppcheck-suppress constParameter ; filled by to_utf8 and the loop
bool to_one_form(const wchar_t* path, HostPath& out) {
    // "\\?\UNC\server\share" is "\\server\share", "\\?\C:\DOS" is "C:\DOS".
    size_t skip = 0;
    bool unc = false;
    if (_wcsnicmp(path, L"\\\\?\\UNC\\", 8) == 0) {
        skip = 8;
        unc = true;
    } else if (std::wcsncmp(path, L"\\\\?\\", 4) == 0) {
        skip = 4;
    }
    // For "\\?\UNC\srv\x", skip 8 leaves "srv\x", written at out + 2 behind "//".
    const size_t start = unc ? 2 : 0;
    if (unc) std::memcpy(out, "//", 2);
    if (!to_utf8(path + skip, out + start, sizeof out - start)) return false;
    // Multibyte UTF-8 uses only bytes from 0x80 up, so none is mistaken for a separator.
    for (char* c = out; *c != '\0'; ++c) {
        if (*c == '\\') *c = '/';
    }
    return true;
}

}  // namespace mklaunch

// split_path on any text: memory-safe, bounded, NUL-terminated components
// that are slices of the text it looks at, and the same result every time.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "fuzz/check.h"
#include "pathsplit/path_split.h"

namespace {

// The length of a component, which must end within its array.
template <size_t capacity>
size_t checked_length(const char (&component)[capacity]) {
    const void* nul = std::memchr(component, '\0', capacity);
    CHECK(nul != nullptr);
    return static_cast<size_t>(static_cast<const char*>(nul) - component);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The path ends at its first NUL; the copy is exactly that long, so that
    // a read past it shows under the address sanitizer.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path_text = text.substr(0, text.find('\0'));
    const auto path = std::make_unique<char[]>(path_text.size() + 1);
    std::memcpy(path.get(), path_text.c_str(), path_text.size() + 1);

    const mklaunch::PathParts parts = mklaunch::split_path(path.get());

    // What the split looks at: after leading blanks, its first characters.
    const size_t first = path_text.find_first_not_of(' ');
    const std::string seen = first == std::string::npos
                                 ? std::string()
                                 : path_text.substr(first, mklaunch::kSplitPathLimit);

    const size_t drive = checked_length(parts.drive);
    const size_t dir = checked_length(parts.dir);
    const size_t name = checked_length(parts.name);
    const size_t ext = checked_length(parts.ext);
    CHECK(drive == 0 || (drive == 2 && seen.compare(0, 2, parts.drive) == 0 && seen[1] == ':'));
    CHECK(ext == 0 || parts.ext[0] == '.');

    // dir starts right after the drive; name and ext follow, in that order.
    CHECK(seen.compare(drive, dir, parts.dir) == 0);
    size_t from = drive;
    for (const auto& [component, length] :
         {std::pair{parts.dir, dir}, {parts.name, name}, {parts.ext, ext}}) {
        if (length == 0) continue;
        const size_t at = seen.find(component, from);
        CHECK(at != std::string::npos);
        from = at + length;
    }
    CHECK(name + ext <= seen.size());

    const mklaunch::PathParts again = mklaunch::split_path(path.get());
    CHECK(std::memcmp(&parts, &again, sizeof parts) == 0);
    return 0;
}

#include "platform/posix/dosbox_drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/posix/text_view.h"

namespace mklaunch {
namespace {

// Characters that no DOS name holds; DOSBox shows a host name with one of
// them under a made-up short name.
bool is_name_character(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7f && std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

// Copies text into out; false when it does not fit.
bool copy_to(char (&out)[PATH_MAX], const char* text) {
    const size_t length = std::strlen(text);
    if (length >= sizeof out) return false;
    std::memcpy(out, text, length + 1);
    return true;
}

// Appends "/" and the length bytes of name to path; false when they do
// not fit.
bool append_name(char (&path)[PATH_MAX], const char* name, size_t length) {
    size_t end = std::strlen(path);
    if (end == 1) end = 0;  // the root's "/" is the separator itself
    if (end + 1 + length >= sizeof path) return false;
    path[end] = '/';
    std::memcpy(path + end + 1, name, length);
    path[end + 1 + length] = '\0';
    return true;
}

// Drops the last name of path, which stays "/" at the root.
void drop_name(char (&path)[PATH_MAX]) {
    char* last = std::strrchr(path, '/');
    if (last == path) ++last;
    if (last != nullptr) *last = '\0';
}

}  // namespace

bool is_dos_name(const char* name, size_t length) {
    size_t dot = length;
    for (size_t i = 0; i < length; ++i) {
        if (name[i] == '.' && dot == length) {
            dot = i;
        } else if (!is_name_character(name[i])) {
            return false;
        }
    }
    const size_t extension = dot == length ? 0 : length - dot - 1;
    return dot >= 1 && dot <= 8 && (dot == length || (extension >= 1 && extension <= 3));
}

void refuse_long_name(const char* name, size_t length, Message& problem) {
    problem.clear().add('\'').add(name, length).add('\'');
    problem.add(" is not a DOS 8.3 name: DOSBox shows such a name under a made-up short name ")
        .add("that depends on the folder's listing, so no script can name it; rename it");
}

bool physical_path(const char* path, char (&out)[PATH_MAX], Message& problem) {
    const auto too_long = [&] {
        problem.clear().add(path).add(": ").add(std::strerror(ENAMETOOLONG));
        return false;
    };
    char absolute[PATH_MAX];
    if (path[0] == '/') {
        if (!copy_to(absolute, path)) return too_long();
    } else if (getcwd(absolute, sizeof absolute) == nullptr) {
        problem.clear().add("cannot tell the working directory: ").add(std::strerror(errno));
        return false;
    } else if (!append_name(absolute, path, std::strlen(path))) {
        return too_long();
    }

    // The longest leading part that exists is resolved by the system; what
    // follows it is taken name by name.
    char existing[PATH_MAX];
    std::memcpy(existing, absolute, sizeof existing);
    size_t cut = std::strlen(existing);
    while (realpath(existing, out) == nullptr) {
        if (errno != ENOENT && errno != ENOTDIR) {
            problem.clear().add("cannot resolve ").add(path).add(": ").add(std::strerror(errno));
            return false;
        }
        while (cut > 1 && existing[cut - 1] != '/') --cut;
        while (cut > 1 && existing[cut - 1] == '/') --cut;
        existing[cut] = '\0';
    }
    for (const char* name = absolute + cut; *name != '\0';) {
        while (*name == '/') ++name;
        const size_t length = std::strcspn(name, "/");
        if (length == 2 && name[0] == '.' && name[1] == '.') {
            drop_name(out);
        } else if (length > 0 && !(length == 1 && name[0] == '.')) {
            if (!append_name(out, name, length)) return too_long();
        }
        name += length;
    }
    return true;
}

Message& add_source(Message& message, const MountSource& source) {
    if (source.file == nullptr) return message.add("-m");
    return message.add(source.file).add(':').add_number(source.line);
}

const DosboxDrives::Drive* DosboxDrives::drive(char letter) const {
    const auto index = static_cast<unsigned char>((letter | 0x20) - 'a');
    return index < kDriveCount ? &drives_[index] : nullptr;
}

bool DosboxDrives::mount(char letter, const char* dir, const MountSource& source,
                         Message& problem) {
    Message expanded;  // room for more than a path, so realpath says when it is too long
    const char* home = std::getenv("HOME");
    if (dir[0] == '~' && (dir[1] == '\0' || dir[1] == '/') && home != nullptr) {
        dir = expanded.add(home).add(dir + 1).text();
    }
    Drive mounted;
    struct stat status {};
    int error = 0;
    if (realpath(dir, mounted.dir) == nullptr || stat(mounted.dir, &status) != 0) {
        error = errno;
    } else if (!S_ISDIR(status.st_mode)) {
        error = ENOTDIR;
    }
    if (error != 0) {
        problem.clear().add(dir).add(": cannot mount as drive ");
        problem.add(static_cast<char>(letter & ~0x20)).add(": ");
        problem.add(std::strerror(error));
        return false;
    }
    mounted.kind = Kind::kFolder;
    mounted.length = std::strcmp(mounted.dir, "/") == 0 ? 0 : std::strlen(mounted.dir);
    mounted.source = source;
    drives_[drive(letter) - drives_] = mounted;
    return true;
}

void DosboxDrives::mount_image(char letter, const MountSource& source) {
    Drive& image = drives_[drive(letter) - drives_];
    image = Drive{};
    image.kind = Kind::kImage;
    image.source = source;
}

void DosboxDrives::mount_relative(char letter, const char* dir, const MountSource& source) {
    Drive& relative = drives_[drive(letter) - drives_];
    relative = Drive{};
    relative.kind = Kind::kRelative;
    const size_t length = std::min(std::strlen(dir), sizeof relative.dir - 1);
    std::memcpy(relative.dir, dir, length);  // for the message; a longer one is cut
    relative.source = source;
}

void DosboxDrives::unmount(char letter) {
    drives_[drive(letter) - drives_] = Drive{};
}

bool DosboxDrives::empty() const {
    return std::all_of(std::begin(drives_), std::end(drives_),
                       [](const Drive& d) { return d.kind == Kind::kNone; });
}

bool DosboxDrives::locate(const char* host_path, DosPlace& place, Message& problem) const {
    const std::string_view path(host_path);
    const Drive* deepest = nullptr;
    char letter = '\0';
    for (size_t i = 0; i < kDriveCount; ++i) {
        const Drive& candidate = drives_[i];
        if (candidate.kind != Kind::kFolder) continue;
        // The folder's own path, then a separator or the end: "/dos" holds
        // "/dos/ART" but not "/dosx".
        const std::string_view folder(candidate.dir, candidate.length);
        if (first_of(path, folder.size()) != folder) continue;
        if (path.size() > folder.size() && path[folder.size()] != '/') continue;
        if (deepest == nullptr || candidate.length > deepest->length) {
            deepest = &candidate;
            letter = static_cast<char>('A' + i);
        }
    }
    if (deepest == nullptr) {
        problem.clear().add(host_path).add(" is outside every mounted folder");
        return false;
    }
    place.drive = letter;
    size_t end = 0;
    for (std::string_view rest = after(path, deepest->length); !rest.empty();) {
        rest.remove_prefix(1);  // the '/' before the name
        const std::string_view name = first_of(rest, rest.find('/'));
        rest.remove_prefix(name.size());
        if (name.empty()) continue;  // the root itself, "/"
        if (!is_dos_name(name.data(), name.size())) {
            refuse_long_name(name.data(), name.size(), problem);
            return false;
        }
        if (end != 0) place.path[end++] = '\\';
        std::memcpy(place.path + end, name.data(), name.size());  // no longer than host_path
        end += name.size();
    }
    place.path[end] = '\0';
    return true;
}

}  // namespace mklaunch

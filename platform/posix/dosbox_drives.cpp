#include "platform/posix/dosbox_drives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

bool DosboxDrives::mount(char letter, const char* dir, Message& problem) {
    Message expanded;  // room for more than a path, so realpath says when it is too long
    const char* home = std::getenv("HOME");
    if (dir[0] == '~' && (dir[1] == '\0' || dir[1] == '/') && home != nullptr) {
        dir = expanded.add(home).add(dir + 1).text();
    }
    if (count_ == kMaxMounts) {  // one mount a letter: never reached from the command line
        problem.clear().add(dir).add(": cannot mount as drive ").add(letter).add(": no drive left");
        return false;
    }
    Mount& mount = mounts_[count_];
    struct stat status {};
    int error = 0;
    if (realpath(dir, mount.dir) == nullptr || stat(mount.dir, &status) != 0) {
        error = errno;
    } else if (!S_ISDIR(status.st_mode)) {
        error = ENOTDIR;
    }
    if (error != 0) {
        problem.clear().add(dir).add(": cannot mount as drive ").add(letter).add(": ");
        problem.add(std::strerror(error));
        return false;
    }
    mount.letter = static_cast<char>(letter & ~0x20);
    mount.length = std::strcmp(mount.dir, "/") == 0 ? 0 : std::strlen(mount.dir);
    ++count_;
    return true;
}

void DosboxDrives::mount_root_as_c() {
    Mount& root = mounts_[count_++];
    root.letter = 'C';
    root.dir[0] = '/';
    root.dir[1] = '\0';
    root.length = 0;
}

bool DosboxDrives::locate(const char* host_path, DosPlace& place, Message& problem) const {
    const Mount* deepest = nullptr;
    for (size_t i = 0; i < count_; ++i) {
        const Mount& candidate = mounts_[i];
        const char after = host_path[candidate.length];
        if (std::strncmp(host_path, candidate.dir, candidate.length) == 0 &&
            (after == '\0' || after == '/') &&
            (deepest == nullptr || candidate.length > deepest->length)) {
            deepest = &candidate;
        }
    }
    if (deepest == nullptr) {
        problem.clear().add(host_path).add(" is outside every mounted folder");
        return false;
    }
    place.drive = deepest->letter;
    size_t end = 0;
    for (const char* name = host_path + deepest->length; *name != '\0';) {
        ++name;  // the '/' before it
        const size_t length = std::strcspn(name, "/");
        if (!is_dos_name(name, length)) {
            problem.clear().add('\'').add(name, length).add('\'');
            problem.add(" is not a DOS 8.3 name; DOSBox shows it under another name");
            return false;
        }
        if (end != 0) place.path[end++] = '\\';
        std::memcpy(place.path + end, name, length);  // no longer than host_path
        end += length;
        name += length;
    }
    place.path[end] = '\0';
    return true;
}

}  // namespace mklaunch

#include "platform/posix/dosbox_drives.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/posix/home.h"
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

namespace {

// The working directory into out, which the system gives in its physical
// form already.
bool working_directory(char (&out)[PATH_MAX], Message& problem) {
    if (getcwd(out, sizeof out) != nullptr) return true;
    problem.clear().add("cannot tell the working directory: ").add(std::strerror(errno));
    return false;
}

// Appends to path the names of rest, '/' separated, applying "." and "..".
// False when the result does not fit.
bool append_names(char (&path)[PATH_MAX], const char* rest) {
    while (*rest != '\0') {
        while (*rest == '/') ++rest;
        const size_t length = std::strcspn(rest, "/");
        if (length == 2 && rest[0] == '.' && rest[1] == '.') {
            drop_name(path);
        } else if (length > 0 && !(length == 1 && rest[0] == '.')) {
            if (!append_name(path, rest, length)) return false;
        }
        rest += length;
    }
    return true;
}

}  // namespace

namespace {

// The names DOS and DOSBox give their devices. With any extension, such a
// name opens the device, not a file: a viewer given NUL.ANS reads nothing
// for ever, one given CON.ANS waits for the keyboard. DOSBox 0.74-3 has
// NUL, CON, AUX, PRN, COM1, COM2, LPT1 and EMMXXXX0; DOS has the others.
constexpr const char* kDeviceNames[] = {"NUL",  "CON",  "AUX",  "PRN",  "CLOCK$", "COM1",    "COM2",
                                        "COM3", "COM4", "LPT1", "LPT2", "LPT3",   "EMMXXXX0"};

}  // namespace

bool check_dos_name(const char* name, size_t length, Message& problem) {
    const std::string_view text(name, length);
    const auto* const high = std::find_if(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 0x7f; });
    if (high != text.end()) {
        problem.clear().add('\'').add(name, length).add('\'');
        problem.add(
            " holds a byte over 0x7F, and DOSBox cannot open a host name with one; "
            "rename it");
        return false;
    }
    if (!is_dos_name(name, length)) {
        refuse_long_name(name, length, problem);
        return false;
    }
    const std::string_view base = first_of(text, text.find('.'));
    for (const char* device : kDeviceNames) {
        if (base.size() == std::strlen(device) &&
            strncasecmp(base.data(), device, base.size()) == 0) {
            problem.clear().add('\'').add(name, length).add("' is the DOS device ").add(device);
            problem.add(": with any extension, DOS opens the device, not a file; rename it");
            return false;
        }
    }
    return true;
}

bool physical_path(const char* path, char (&out)[PATH_MAX], Message& problem) {
    const auto too_long = [&] {
        problem.clear().add(path).add(": ").add(std::strerror(ENAMETOOLONG));
        return false;
    };
    if (std::strcmp(path, ".") == 0) return working_directory(out, problem);
    char absolute[PATH_MAX];
    if (path[0] == '/') {
        if (!copy_to(absolute, path)) return too_long();
    } else if (!working_directory(absolute, problem)) {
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
    return append_names(out, absolute + cut) || too_long();
}

namespace {

// The working directory as the shell's cd left it, links kept: $PWD where
// it is absolute and names the same folder as ".", else the physical one.
bool logical_working_directory(char (&out)[PATH_MAX], Message& problem) {
    const char* pwd = std::getenv("PWD");
    struct stat named {};
    struct stat here {};
    if (pwd != nullptr && pwd[0] == '/' && copy_to(out, pwd) && stat(pwd, &named) == 0 &&
        stat(".", &here) == 0 && named.st_dev == here.st_dev && named.st_ino == here.st_ino) {
        return true;
    }
    return working_directory(out, problem);
}

}  // namespace

bool logical_path(const char* path, char (&out)[PATH_MAX], Message& problem) {
    if (path[0] == '/') {
        copy_to(out, "/");
    } else if (!logical_working_directory(out, problem)) {
        return false;
    }
    if (append_names(out, path)) return true;
    problem.clear().add(path).add(": ").add(std::strerror(ENAMETOOLONG));
    return false;
}

Message& add_source(Message& message, const MountSource& source) {
    if (source.file == nullptr) return message.add("-m");
    return message.add(source.file).add(':').add_number(source.line);
}

const DosboxDrives::Drive* DosboxDrives::drive(char letter) const {
    const auto index = static_cast<unsigned char>((letter | 0x20) - 'a');
    return index < kDriveCount ? &drives_[index] : nullptr;
}

namespace {

// dir with a leading "~" or "~user" replaced by that home folder, as DOSBox
// takes it, into expanded; dir itself when it has none. Null, with the
// reason in problem, when there is no such home or the result would be cut.
const char* expand_home(const char* dir, Message& expanded, const char*& problem) {
    if (dir[0] != '~') return dir;
    const size_t user_length = std::strcspn(dir + 1, "/");
    const char* home = user_length == 0 ? home_folder() : home_of_user(dir + 1, user_length);
    if (home == nullptr) {
        problem = user_length == 0 ? "no home folder is known: HOME is not an absolute path, "
                                     "and the user database gives none"
                                   : "there is no such user";
        return nullptr;
    }
    expanded.add(home).add(dir + 1 + user_length);
    if (!expanded.cut_short()) return expanded.text();
    problem = std::strerror(ENAMETOOLONG);
    return nullptr;
}

}  // namespace

bool DosboxDrives::mount(char letter, const char* dir, const MountSource& source,
                         Message& problem) {
    // Room for more than a path, so that realpath says when it is too long.
    static Message expanded;
    expanded.clear();
    const char* reason = nullptr;
    const char* folder = expand_home(dir, expanded, reason);
    // The drive is written in place: on a failure it is made unusable, or
    // the run refused, either way.
    Drive& mounted = take(letter, Kind::kNone, source);
    struct stat status {};
    if (folder == nullptr) {
        // reason says why
    } else if (realpath(folder, mounted.dir) == nullptr || stat(mounted.dir, &status) != 0) {
        reason = std::strerror(errno);
    } else if (!S_ISDIR(status.st_mode)) {
        reason = std::strerror(ENOTDIR);
    } else if (!logical_path(folder, mounted.logical, problem)) {
        reason = std::strerror(ENAMETOOLONG);
    }
    if (reason != nullptr) {
        problem.clear().add(folder != nullptr ? folder : dir).add(": cannot mount as drive ");
        problem.add(static_cast<char>(letter & ~0x20)).add(": ").add(reason);
        mounted.dir[0] = '\0';
        return false;
    }
    take(letter, Kind::kFolder, source);
    mounted.length = std::strcmp(mounted.dir, "/") == 0 ? 0 : std::strlen(mounted.dir);
    mounted.logical_length =
        std::strcmp(mounted.logical, "/") == 0 ? 0 : std::strlen(mounted.logical);
    return true;
}

DosboxDrives::Drive& DosboxDrives::take(char letter, Kind kind, const MountSource& source) {
    const auto index = static_cast<size_t>(drive(letter) - drives_);
    Drive& taken = drives_[index];
    taken.kind = kind;
    taken.length = 0;
    taken.logical_length = 0;
    taken.source = source;
    taken.reason[0] = '\0';
    taken.in_dosbox = false;
    if (kind == Kind::kNone) {
        in_use_ &= ~(uint32_t{1} << index);
    } else {
        in_use_ |= uint32_t{1} << index;
    }
    return taken;
}

void DosboxDrives::mount_image(char letter, const MountSource& source) {
    take(letter, Kind::kImage, source).dir[0] = '\0';
}

void DosboxDrives::mount_unusable(char letter, const char* dir, const MountSource& source,
                                  const char* reason, bool in_dosbox) {
    // dir may be the drive's own folder: it is taken before the drive is
    // reset. Both fit: a word of a line is no longer than a Message holds,
    // and a reason is one of ours.
    static Message folder;
    folder.clear().add(dir);
    Drive& unusable = take(letter, Kind::kUnusable, source);
    const size_t folder_length = std::min(folder.size(), sizeof unusable.dir - 1);
    std::memcpy(unusable.dir, folder.text(), folder_length);
    unusable.dir[folder_length] = '\0';
    const size_t reason_length = std::min(std::strlen(reason), sizeof unusable.reason - 1);
    std::memcpy(unusable.reason, reason, reason_length);
    unusable.reason[reason_length] = '\0';
    unusable.in_dosbox = in_dosbox;
}

void DosboxDrives::unmount(char letter) {
    take(letter, Kind::kNone, {});
}

void DosboxDrives::clear() {
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (in_use(i)) drives_[i].kind = Kind::kNone;
    }
    in_use_ = 0;
}

bool DosboxDrives::empty() const {
    return in_use_ == 0;
}

void DosboxDrives::add_unusable(Message& problem) const {
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i) || drives_[i].kind != Kind::kUnusable) continue;
        const Drive& unusable = drives_[i];
        problem.add("; drive ").add(static_cast<char>('A' + i)).add(": (");
        add_source(problem, unusable.source).add(") is unusable: ").add(unusable.reason);
    }
}

namespace {

// Whether folder (length bytes, 0 for the root) holds path: the folder's
// own path, then a separator or the end ("/dos" holds "/dos/ART" but not
// "/dosx").
bool folder_holds(const char* folder, size_t length, std::string_view path) {
    if (first_of(path, length) != std::string_view(folder, length)) return false;
    return path.size() == length || path[length] == '/';
}

}  // namespace

bool DosboxDrives::holds(const char* host_path) const {
    const std::string_view path(host_path);
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i) || drives_[i].kind != Kind::kFolder) continue;
        const Drive& each = drives_[i];
        if (folder_holds(each.logical, each.logical_length, path) ||
            folder_holds(each.dir, each.length, path)) {
            return true;
        }
    }
    return false;
}

bool DosboxDrives::locate(const char* host_path, DosPlace& place, Message& problem) const {
    const std::string_view path(host_path);
    size_t deepest = 0;
    char letter = '\0';
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i) || drives_[i].kind != Kind::kFolder) continue;
        const Drive& candidate = drives_[i];
        for (const auto& [folder, length] :
             {std::pair<const char*, size_t>{candidate.logical, candidate.logical_length},
              {candidate.dir, candidate.length}}) {
            if (folder_holds(folder, length, path) && (letter == '\0' || length > deepest)) {
                deepest = length;
                letter = static_cast<char>('A' + i);
            }
        }
    }
    if (letter == '\0') {
        problem.clear().add(host_path).add(" is outside every mounted folder");
        add_unusable(problem);
        return false;
    }
    place.drive = letter;
    size_t end = 0;
    for (std::string_view rest = after(path, deepest); !rest.empty();) {
        rest.remove_prefix(1);  // the '/' before the name
        const std::string_view name = first_of(rest, rest.find('/'));
        rest.remove_prefix(name.size());
        if (name.empty()) continue;  // the root itself, "/"
        if (!check_dos_name(name.data(), name.size(), problem)) return false;
        if (end != 0) place.path[end++] = '\\';
        std::memcpy(place.path + end, name.data(), name.size());  // no longer than host_path
        end += name.size();
    }
    place.path[end] = '\0';
    return true;
}

}  // namespace mklaunch

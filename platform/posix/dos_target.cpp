#include "platform/posix/dos_target.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "pathsplit/path_split.h"
#include "platform/posix/folder_scan.h"
#include "platform/posix/text_view.h"

namespace mklaunch {
namespace {

// Calls visit(name) for each name of a DOS path between its separators,
// leaving out empty ones; stops, returning false, when visit does.
template <typename Visit>
bool each_name(std::string_view path, Visit visit) {
    while (!path.empty()) {
        size_t length = 0;
        while (length < path.size() && !is_path_separator(path[length])) ++length;
        if (length > 0 && !visit(first_of(path, length))) return false;
        path.remove_prefix(std::min(length + 1, path.size()));
    }
    return true;
}

bool is_dot_name(std::string_view name) {
    return name == "." || name == "..";
}

bool refuse_name(std::string_view name, Message& problem) {
    if (name.find_first_of("*?") == std::string_view::npos) {
        refuse_long_name(name.data(), name.size(), problem);
    } else {
        problem.clear().add('\'').add(name.data(), name.size()).add('\'');
        problem.add(" is a wildcard; the script names one file");
    }
    return false;
}

// Appends to folder the name of the entry of that host folder that is
// a folder and whose name is name in any case, as DOSBox looks names up.
// False when there is none.
bool enter_folder(Message& folder, std::string_view name) {
    FolderScan scan(folder.text());
    const size_t end = folder.size();
    for (const char* entry = scan.next(); entry != nullptr; entry = scan.next()) {
        if (std::strlen(entry) != name.size() ||
            strncasecmp(entry, name.data(), name.size()) != 0) {
            continue;
        }
        folder.cut(end).add(end == 1 ? "" : "/").add(entry);
        struct stat status {};
        if (stat(folder.text(), &status) == 0 && S_ISDIR(status.st_mode)) return true;
    }
    folder.cut(end);
    return false;
}

// Sets warning when a folder on the way to the target is not there under
// its drive's host folder. dir is the target's directory part, after its
// drive. A network name is left to the script's own refusal.
void warn_of_a_missing_folder(const DosboxDrives::Drive& drive, char letter, const DosPlace& here,
                              std::string_view dir, Message& warning) {
    if (drive.kind != DosboxDrives::Kind::kFolder) return;  // an image is taken as it is
    if (dir.size() >= 2 && is_path_separator(dir[0]) && is_path_separator(dir[1])) return;
    Message folder;  // the host folder reached so far
    folder.add(drive.length == 0 ? "/" : drive.dir);
    const size_t root = folder.size();
    Message dos;  // the same in DOS
    dos.add(letter).add(":\\");
    const size_t dos_root = dos.size();
    if (dir.empty() || !is_path_separator(dir.front())) {
        // Relative to the drive's current directory, known here only for
        // the working directory's drive.
        if (letter != here.drive) return;
        if (!each_name(here.path,
                       [&](std::string_view name) { return enter_folder(folder, name); }))
            return;
        dos.add(here.path);
    }
    each_name(dir, [&](std::string_view name) {
        if (name == ".") return true;
        if (name == "..") {
            // DOS stays at the root.
            const char* text = folder.text();
            const char* last = std::strrchr(text, '/');
            folder.cut(std::max(root, static_cast<size_t>(last - text)));
            const char* dos_last = std::strrchr(dos.text(), '\\');
            dos.cut(std::max(dos_root, static_cast<size_t>(dos_last - dos.text())));
            return true;
        }
        if (enter_folder(folder, name)) {
            if (dos.size() > dos_root) dos.add('\\');
            dos.add(name.data(), name.size());
            return true;
        }
        warning.clear().add("warning: ").add(dos.text()).add(" has no folder '");
        warning.add(name.data(), name.size()).add("' (looked for in ").add(folder.text());
        warning.add("); the script is written all the same");
        return false;
    });
}

}  // namespace

bool dos_path_of(const DosboxDrives& drives, const char* file, Message& dos_path,
                 Message& problem) {
    char host_path[PATH_MAX];
    static DosPlace place;
    if (!physical_path(file, host_path, problem) || !drives.locate(host_path, place, problem)) {
        return false;
    }
    struct stat status {};
    if (stat(host_path, &status) == 0 && S_ISDIR(status.st_mode)) {
        problem.clear().add(file).add(" is a folder; -f names a file");
        return false;
    }
    dos_path.add(place.drive).add(":\\").add(place.path);
    const std::string_view text(dos_path.text());
    const size_t dir_length = text.rfind('\\') - 1;  // after the drive, up to the last '\'
    if (text.size() <= kSplitPathLimit && dir_length <= kSplitDirLimit) return true;
    problem.clear().add(file).add(" is too deep for DOS: ").add(dos_path.text());
    return false;
}

bool check_typed_path(const DosboxDrives& drives, const DosPlace& here, const char* path,
                      Message& problem, Message& warning) {
    if (path == nullptr) return true;  // no target: the script's lines stay empty
    struct stat status {};
    if (path[0] == '/' && stat(path, &status) == 0) {
        problem.clear().add('\'').add(path).add("' is a host path; give a host file with -f");
        return false;
    }
    std::string_view text(path);
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (text.size() > kSplitPathLimit) {
        problem.clear().add('\'').add(path).add("' is longer than a DOS path can be");
        return false;
    }
    char letter = here.drive;
    if (text.size() >= 2 && text[1] == ':') {
        const DosboxDrives::Drive* drive = drives.drive(text[0]);
        if (drive == nullptr || drive->kind == DosboxDrives::Kind::kNone) {
            problem.clear().add("drive ").add(text.data(), 2).add(" is not mounted; mount it ");
            problem.add("with -m or a MOUNT line in DOSBox's configuration");
            return false;
        }
        letter = static_cast<char>(text[0] & ~0x20);
        text.remove_prefix(2);
    }
    const size_t last_separator = text.find_last_of("\\/");
    const std::string_view dir =
        last_separator == std::string_view::npos ? "" : first_of(text, last_separator + 1);
    if (dir.size() > kSplitDirLimit) {
        problem.clear().add("the folders of '").add(path).add("' are longer than DOS keeps");
        return false;
    }
    const bool names_are_dos_names = each_name(text, [&](std::string_view name) {
        return is_dot_name(name) || is_dos_name(name.data(), name.size()) ||
               refuse_name(name, problem);
    });
    if (!names_are_dos_names) return false;
    warn_of_a_missing_folder(*drives.drive(letter), letter, here, dir, warning);
    return true;
}

}  // namespace mklaunch

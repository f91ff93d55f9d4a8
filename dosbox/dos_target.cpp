#include "dosbox/dos_target.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "dosbox/listing.h"
#include "host/host_path.h"
#include "host/text.h"
#include "pathsplit/dos_limits.h"
#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

// The first name of a path between its separators, and the path after it;
// empty at its end. Sets is_folder where a separator follows the name.
std::string_view take_first_name(std::string_view& path, bool& is_folder) {
    while (!path.empty() && is_path_separator(path.front())) path.remove_prefix(1);
    size_t length = 0;
    while (length < path.size() && !is_path_separator(path[length])) ++length;
    const std::string_view name = first_of(path, length);
    path.remove_prefix(length);
    is_folder = !path.empty();
    return name;
}

// Calls visit(name) for each name of a DOS path between its separators,
// leaving out empty ones; stops, returning false, when visit does.
template <typename Visit>
bool each_name(std::string_view path, Visit visit) {
    bool is_folder = false;
    for (std::string_view name = take_first_name(path, is_folder); !name.empty();
         name = take_first_name(path, is_folder)) {
        if (!visit(name)) return false;
    }
    return true;
}

bool is_dot_name(std::string_view name) {
    return name == "." || name == "..";
}

bool refuse_name(std::string_view name, Text& problem) {
    if (name.find_first_of("*?") == std::string_view::npos) {
        return check_dos_name(name.data(), name.size(), problem);
    }
    problem.clear().add_quoted(name);
    problem.add(" is a wildcard; the script names one file");
    return false;
}

// False, with the reason in problem, when two names in folder differ only
// in case: DOSBox would open one of them for both.
bool unique_in_case(const CaseMatches& matches, const char* folder, Text& problem) {
    if (matches.count < 2) return true;
    add_both_matches(problem.clear(), matches).add(" in ").add_path(folder);
    problem.add(" differ only in case, and DOSBox would open one of ");
    problem.add("them for both; rename one");
    return false;
}

// Where the one match of a name in folder is a folder, enters it: appends
// its name to folder and sets entered. False, with the reason in problem,
// where two names there differ only in case.
bool enter_match(HostPath& folder, const CaseMatches& matches, bool& entered, Text& problem) {
    entered = false;
    if (!unique_in_case(matches, folder, problem)) return false;
    if (matches.count != 1) return true;
    const size_t end = std::strlen(folder);
    if (!append_name(folder, matches.first)) return true;
    // What the listing tells of the name itself answers, but for a link,
    // which is followed, and a name whose kind it does not tell.
    const FileKind listed = matches.first_kind;
    entered = listed == FileKind::kFolder ||
              ((listed == FileKind::kLink || listed == FileKind::kMissing) &&
               host::kind_of(folder, true) == FileKind::kFolder);
    if (!entered) folder[end] = '\0';
    return true;
}

// Looks name up in folder as DOSBox looks names up, and enters its match
// as enter_match does. A folder that cannot be listed shows no match:
// DOSBox finds nothing in it either.
bool look_up(HostPath& folder, std::string_view name, bool& entered, Text& problem) {
    entered = false;
    CaseMatches matches;
    int error = 0;
    if (!find_in_any_case(folder, name, matches, error)) return true;
    return enter_match(folder, matches, entered, problem);
}

// The names of a typed DOS path after its drive, where it lies on the
// drive letter and is no network name; relative where they go on from
// the drive's current directory.
bool names_on_drive(const char* path, char letter, std::string_view& names, bool& relative) {
    if (path == nullptr) return false;
    std::string_view text = without_leading_blanks(path);
    if (text.size() >= 2 && text[1] == ':') {
        if (drive_letter_upper(text[0]) != letter) return false;
        text.remove_prefix(2);
    }
    if (text.size() >= 2 && is_path_separator(text[0]) && is_path_separator(text[1])) return false;
    relative = text.empty() || !is_path_separator(text.front());
    names = text;
    return true;
}

// Whether name is of the form DOSBox makes up for a long name ("COLLEC~1").
bool is_made_up_short_name(std::string_view name) {
    const size_t tilde = name.find('~');
    return tilde != std::string_view::npos && tilde + 1 < name.size() && name[tilde + 1] >= '0' &&
           name[tilde + 1] <= '9';
}

// Whether long, a name that is no 8.3 name, could get from DOSBox the
// short name made_up ("COLLEC~1.ANS" for "collection.ans"): the letters
// before its '~' begin long's, in any case, blanks and dots left out, and
// the extensions are the same, long's cut to three.
bool could_be_made_up_for(std::string_view made_up, std::string_view long_name) {
    const size_t dot = made_up.find('.');
    const std::string_view stem = first_of(made_up, made_up.find('~'));
    const std::string_view extension = dot == std::string_view::npos ? "" : after(made_up, dot + 1);
    const size_t long_dot = long_name.rfind('.');
    const std::string_view base = first_of(long_name, long_dot);
    const std::string_view long_extension =
        long_dot == std::string_view::npos ? "" : first_of(after(long_name, long_dot + 1), 3);
    if (!same_ignoring_case(extension, long_extension)) return false;
    size_t at = 0;
    for (const char c : base) {
        if (c == ' ' || c == '.') continue;
        if (at == stem.size()) return true;
        if (ascii_upper(c) != ascii_upper(stem[at++])) return false;
    }
    return at == stem.size();
}

// Finds into behind a long name in folder that could get from DOSBox the
// short name made_up, which has the form DOSBox makes up; false for none.
bool find_long_name_behind(const char* folder, std::string_view made_up,
                           char (&behind)[kHostNameMax]) {
    behind[0] = '\0';
    if (!is_made_up_short_name(made_up)) return false;
    auto look = [&](const char* each, FileKind /*listed*/) {
        const std::string_view long_name(each);
        if (is_dos_name(each, long_name.size()) || !could_be_made_up_for(made_up, long_name)) {
            return true;
        }
        std::memcpy(behind, each, long_name.size() + 1);
        return false;
    };
    int error = 0;
    static_cast<void>(for_each_name(folder, look, error));
    return behind[0] != '\0';
}

// Sets problem, and returns false, where made_up has the form DOSBox makes
// up for a long name and a long name in folder could be given it: DOSBox
// may open that one for made_up, whatever else is there.
bool no_long_name_behind(const char* folder, std::string_view made_up, Text& problem) {
    char behind[kHostNameMax];
    if (!find_long_name_behind(folder, made_up, behind)) return true;
    problem.clear().add_quoted(made_up).add(
        " is of the form DOSBox makes up for a long name, and ");
    problem.add_quoted(behind).add(" in ").add_path(folder);
    problem.add(" could be given it, so DOSBox may open that one for it; rename one of them");
    return false;
}

// Sets warning to say that the DOS folder dos has no folder name, looked
// for in the host folder folder; for a name of the form DOSBox makes up,
// which long name there DOSBox may give it.
void warn_of_a_missing_folder(const char* dos, std::string_view name, const char* folder,
                              Text& warning) {
    char behind[kHostNameMax];
    warning.clear().add("warning: ");
    if (find_long_name_behind(folder, name, behind)) {
        warning.add("DOSBox may open ").add_quoted(behind).add(" (in ").add_path(folder);
        warning.add(") for ").add_quoted(name).add(" in ").add_escaped(dos);
    } else {
        warning.add_escaped(dos).add(" has no folder ");
        warning.add_quoted(name).add(" (looked for in ").add_path(folder).add(')');
    }
    if (is_made_up_short_name(name)) {
        warning.add("; it is of the form DOSBox makes up for a long name, and names ");
        warning.add("whichever long name DOSBox gives it, which changes as the folder ");
        warning.add("changes: a real 8.3 name is the lasting way. The script is written all ");
        warning.add("the same");
    } else {
        warning.add("; the script is written all the same");
    }
}

// The target's walk through its folders below a drive's host folder, as
// DOSBox will walk them: the host folder reached so far, and the same in
// DOS for messages.
class TargetWalk {
public:
    // The folder is not zero-filled, which would touch every page of it:
    // only what has been written is read.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    TargetWalk(const char* root_folder, char letter, const SharedWalk* shared, Text& problem,
               Text& warning)
        : root_(std::strlen(root_folder)),
          found_(shared != nullptr && shared->looked_ahead ? &shared->next : nullptr),
          problem_(problem),
          warning_(warning) {
        copy_path(folder_, root_folder);
        dos_.add(letter).add(":\\");
    }

    // Goes on from the folder the working directory's walk reached, at
    // the DOS path dos_path (empty for the drive's root).
    void take_up(const char* folder, std::string_view dos_path) {
        copy_path(folder_, folder);
        dos_.add(dos_path);
    }

    // Adds the working directory, walked to, to the DOS path.
    void add_working_directory(std::string_view dos_path) { dos_.add(dos_path); }

    // Enters the folder each; false where it is not there as one, or two
    // names there differ only in case (unique() then false).
    bool enter(std::string_view each) {
        bool entered = false;
        unique_ = take(each, entered);
        return unique_ && entered;
    }

    // The next name of the target's folders: entered, with "." and ".."
    // as DOS takes them; false where the walk stops, warning where the
    // folder is not there.
    bool step(std::string_view each) {
        if (each == ".") return true;
        if (each == "..") {
            drop_name(folder_, root_);
            const char* dos_last = std::strrchr(dos_.text(), '\\');
            dos_.cut(std::max(kDosRoot, static_cast<size_t>(dos_last - dos_.text())));
            return true;
        }
        if (!enter(each)) {
            if (unique_) warn_of_a_missing_folder(dos_.text(), each, folder_, warning_);
            return false;
        }
        add_to_dos(each);
        return true;
    }

    // Adds a folder walked already to the DOS path.
    void add_to_dos(std::string_view each) {
        if (dos_.size() > kDosRoot) dos_.add('\\');
        dos_.add(each.data(), each.size());
    }

    // Looks the file's name up where the walk has come.
    bool look_up_file(std::string_view name) {
        bool entered = false;
        return take(name, entered) && no_long_name_behind(folder_, name, problem_);
    }

    [[nodiscard]] bool unique() const { return unique_; }

private:
    // The next name's matches, where the working directory's walk found
    // them already, else from a listing.
    bool take(std::string_view each, bool& entered) {
        const CaseMatches* known = found_;
        found_ = nullptr;
        return known != nullptr ? enter_match(folder_, *known, entered, problem_)
                                : look_up(folder_, each, entered, problem_);
    }

    HostPath folder_;  // cppcheck-suppress uninitMemberVar
    size_t root_;
    Text dos_;
    static constexpr size_t kDosRoot = 3;  // "C:\\"
    bool unique_ = true;
    const CaseMatches* found_;
    Text& problem_;
    Text& warning_;
};

// Walks the target's folders below root_folder, a drive's host folder, as
// DOSBox will: dir is its directory part after the drive, name its file
// name. False, with the reason in problem, where two names on the way
// differ only in case. Sets warning where a folder on the way is not there.
// Where shared is given, the walk takes up where the working directory's
// left it.
bool walk_from(const char* root_folder, char letter, const DosPlace& here, const SharedWalk* shared,
               std::string_view dir, std::string_view name, Text& problem, Text& warning) {
    TargetWalk walk(root_folder, letter, shared, problem, warning);
    size_t walked_already = 0;  // of dir's first names
    if (dir.empty() || !is_path_separator(dir.front())) {
        // Relative to the drive's current directory, known here only for
        // the working directory's drive.
        if (letter != here.drive) return true;
        if (shared != nullptr && shared->whole) {
            walk.take_up(shared->folder, here.path.text());
        } else {
            if (!each_name(here.path.text(),
                           [&walk](std::string_view each) { return walk.enter(each); })) {
                return walk.unique();
            }
            walk.add_working_directory(here.path.text());
        }
    } else if (shared != nullptr) {
        walk.take_up(shared->folder, "");
        walked_already = shared->names;
    }
    const bool walked = each_name(dir, [&](std::string_view each) {
        if (walked_already == 0) return walk.step(each);
        --walked_already;
        walk.add_to_dos(each);
        return true;
    });
    if (!walked || name.empty()) return walk.unique();
    return walk.look_up_file(name);
}

// Walks to the target below its drive's folder; on a drive with an
// overlay, below the overlay folder too, whose files DOSBox shows over the
// folder's own: a name on the way is missing only where both lack it. An
// image is taken as it is; a network name is left to the script's own
// refusal.
bool walk_to_target(const DosboxDrives::Drive& drive, char letter, const DosPlace& here,
                    const SharedWalk& shared, std::string_view dir, std::string_view name,
                    Text& problem, Text& warning) {
    if (drive.kind != DosboxDrives::Kind::kFolder) return true;
    if (dir.size() >= 2 && is_path_separator(dir[0]) && is_path_separator(dir[1])) return true;
    const SharedWalk* taken_up = shared.valid && letter == here.drive ? &shared : nullptr;
    if (!walk_from(drive.folder, letter, here, taken_up, dir, name, problem, warning)) {
        return false;
    }
    if (!drive.overlaid) return true;
    Text over;
    if (!walk_from(drive.overlay, letter, here, nullptr, dir, name, problem, over)) return false;
    if (over.size() == 0) warning.clear();
    return true;
}

// Whether a drive has a root of the host as its folder.
bool mounts_a_root(const DosboxDrives& drives) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const DosboxDrives::Drive& drive = *drives.drive(letter);
        if (drive.kind == DosboxDrives::Kind::kFolder &&
            drive.length + 1 == host::root_length(drive.folder)) {
            return true;
        }
    }
    return false;
}

// Whether a drive whose folder is no root of the host holds host_path, by
// its folder as written or its physical form.
bool held_below_a_root(const DosboxDrives& drives, const char* host_path) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const DosboxDrives::Drive& drive = *drives.drive(letter);
        if (drive.kind == DosboxDrives::Kind::kFolder &&
            drive.length + 1 != host::root_length(drive.folder) &&
            (folder_holds(drive.folder, drive.length, host_path) ||
             folder_holds(drive.written, drive.written_length, host_path))) {
            return true;
        }
    }
    return false;
}

// Whether a typed path with a drive letter ("C:\\ART\\LOGO.ANS") names a
// file or folder that is there on that drive in DOS; only its first length
// bytes, where given ("C:\\ART").
bool exists_in_dos(const DosboxDrives& drives, const char* path, size_t length = kHostPathMax) {
    const DosboxDrives::Drive* drive = drives.drive(path[0]);
    if (drive == nullptr || drive->kind != DosboxDrives::Kind::kFolder) return false;
    HostPath names;
    if (!copy_path(names, path + 2)) return false;
    if (length - 2 < std::strlen(names)) names[length - 2] = '\0';
    std::replace(names, names + std::strlen(names), '\\', '/');
    HostPath host_path;
    copy_path(host_path, drive->folder);
    return append_names(host_path, names) && host::kind_of(host_path, true) != FileKind::kMissing;
}

// Whether a typed path is a host path rather than a DOS one: an absolute
// host path that exists (where it has a drive letter, as on Windows, and
// so could be either, only when DOS has no such file), one with a drive
// letter inside a mounted folder whose folder DOS does not have
// ("C:\\Users\\ann\\My DOS\\NEW.ANS", My DOS a drive), or one whose first
// folder exists at its root, where no drive has that root as its folder.
bool is_host_path(const DosboxDrives& drives, const char* path) {
    const size_t root = host::root_length(path);
    HostPath absolute;
    int error = 0;
    if (root == 0 || !host::absolute_path(path, false, absolute, error)) return false;
    const bool has_drive = is_drive_letter(path[0]) && path[1] == ':';
    if (host::kind_of(absolute, true) != FileKind::kMissing) {
        return !has_drive || !exists_in_dos(drives, path);
    }
    if (has_drive && held_below_a_root(drives, absolute)) {
        // Its folder: up to the separator before its name.
        return !exists_in_dos(drives, path, name_start(path) - 1);
    }
    if (has_drive || mounts_a_root(drives)) return false;
    const size_t first_end = root + std::strcspn(absolute + root, "/");
    if (first_end == root) return false;
    absolute[first_end] = '\0';
    return host::kind_of(absolute, true) == FileKind::kFolder;
}

// Where path lies in DOS as DOSBox sees it: the path as given (made
// absolute from the logical working directory), through links inside a
// mount, as DOSBox follows them; only where that lies outside every mount,
// the path with its links resolved. The host path it took goes to found.
bool locate_as_dosbox_does(const DosboxDrives& drives, const char* path, DosPlace& place,
                           HostPath& found, Text& problem, const char* subject = "",
                           const char* hint = "") {
    if (!logical_path(path, found, problem)) return false;
    if (drives.holds(found)) return drives.locate(found, place, problem, subject, hint);
    return physical_path(path, found, problem) &&
           drives.locate(found, place, problem, subject, hint);
}

// The working directory's walk from its drive's folder, with the target's
// names beside it as far as the two go the same way.
struct WorkingWalk {
    // Not zero-filled: only what has been written is read.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    WorkingWalk() { folder[0] = '\0'; }  // cppcheck-suppress uninitMemberVar

    HostPath folder;
    std::string_view rest;  // the target's names not walked yet
    bool sharing = false;   // the target has gone the same way so far
    bool relative = false;  // the target goes on from the working directory
    size_t parted_at = 0;   // the length of folder where the two part
};

// Whether the target's next folder is name, the working directory's next:
// then the target goes that way too. Else next is the target's next name,
// there to be looked up.
bool goes_the_same_way(WorkingWalk& walk, std::string_view name, std::string_view& next) {
    if (walk.relative) return true;
    std::string_view after_next = walk.rest;
    bool is_folder = false;
    next = take_first_name(after_next, is_folder);
    if (!is_folder || is_dot_name(next) || !same_ignoring_case(next, name)) return false;
    walk.rest = after_next;
    return true;
}

// Enters name in folder, and looks the target's next name up in the same
// listing, into shared.
bool enter_with_next(HostPath& folder, std::string_view name, std::string_view next,
                     SharedWalk& shared, Text& problem) {
    CaseMatches matches;
    int error = 0;
    shared.looked_ahead = true;
    if (!find_both_in_any_case(folder, name, matches, next, shared.next, error)) {
        matches.clear();
        shared.next.clear();
    }
    bool entered = false;
    // A name the listing did not show is followed as it is.
    return enter_match(folder, matches, entered, problem) && (entered || append_name(folder, name));
}

// Enters name, the working directory's next folder, as DOSBox looks it up.
// False, with the reason in problem, where two names there differ only in
// case.
bool enter_working(WorkingWalk& walk, std::string_view name, SharedWalk& shared, Text& problem) {
    std::string_view next;
    if (walk.sharing && !goes_the_same_way(walk, name, next)) {
        walk.sharing = false;
        walk.parted_at = std::strlen(walk.folder);
        if (!next.empty() && !is_dot_name(next)) {
            return enter_with_next(walk.folder, name, next, shared, problem);
        }
    }
    bool entered = false;
    if (!look_up(walk.folder, name, entered, problem)) return false;
    if (walk.sharing && entered) ++shared.names;
    if (walk.sharing && !entered) {
        walk.sharing = false;
        walk.parted_at = std::strlen(walk.folder);
    }
    return entered || append_name(walk.folder, name);
}

}  // namespace

bool locate_working_directory(const DosboxDrives& drives, DosPlace& here, Text& problem) {
    SharedWalk unused;
    return locate_working_directory(drives, nullptr, here, unused, problem);
}

namespace {

// Finds the drive and DOS path of the working directory into here, and
// refuses one DOSBox could not come back to: on no drive, on an overlaid
// drive, or deeper than DOS holds.
[[gnu::noinline]] bool place_working_directory(const DosboxDrives& drives, DosPlace& here,
                                               Text& problem) {
    HostPath found;
    if (!locate_as_dosbox_does(
            drives, ".", here, found, problem, "the working folder ",
            ", so the script could not come back to it; run mklaunch in a folder DOSBox mounts, "
            "or mount this one with -m")) {
        return false;
    }
    const DosboxDrives::Drive& drive = *drives.drive(here.drive);
    if (drive.overlaid) {
        problem.clear().add("the working folder ").add_path(found).add(" is on drive ");
        problem.add(here.drive).add(": (");
        add_source(problem, drive.source).add("), which has an overlay (");
        add_source(problem, drive.overlay_source);
        problem.add("): DOSBox shows the overlay's copies over the folder's own files, so a ");
        problem.add("script written here could be hidden; run mklaunch on a drive without one");
        return false;
    }
    const size_t depth = here.path.size();
    if (depth > kDosDirectoryLimit) {
        Text dos;
        dos.add(here.drive).add(":\\").add(here.path.text());
        problem.clear().add("the working directory is too deep for DOS: ");
        problem.add_escaped({dos.text(), dos.size()}).add(" has ").add_number(depth);
        problem.add(" characters after its drive's \\, and DOS holds ");
        problem.add_number(kDosDirectoryLimit);
        return false;
    }
    return true;
}

// Walks the working directory's folders from its drive's folder as DOSBox
// looks them up. DOSBox would open another folder for a name that differs
// only in case. The target's walk goes the same way as far as its folders
// are these, and looks its next name up in the listing where they part.
// The walk's frame is apart from the locating's, whose paths it does not
// need.
[[gnu::noinline]] bool walk_working_directory(const DosboxDrives& drives, const char* target,
                                              const DosPlace& here, SharedWalk& shared,
                                              Text& problem) {
    WorkingWalk walk;
    copy_path(walk.folder, drives.drive(here.drive)->folder);
    const bool on_this_drive = names_on_drive(target, here.drive, walk.rest, walk.relative);
    walk.sharing = on_this_drive;
    shared.names = 0;
    shared.looked_ahead = false;
    if (!each_name(here.path.text(), [&](std::string_view name) {
            return enter_working(walk, name, shared, problem);
        })) {
        return false;
    }
    shared.whole = walk.sharing;
    if (walk.sharing) walk.parted_at = std::strlen(walk.folder);
    copy_path(shared.folder, std::string_view(walk.folder, walk.parted_at));
    shared.valid = on_this_drive;
    return true;
}

}  // namespace

bool locate_working_directory(const DosboxDrives& drives, const char* target, DosPlace& here,
                              SharedWalk& shared, Text& problem) {
    shared.valid = false;
    return place_working_directory(drives, here, problem) &&
           walk_working_directory(drives, target, here, shared, problem);
}

bool dos_path_of(const DosboxDrives& drives, const char* file, Text& dos_path, Text& problem) {
    DosPlace place;
    HostPath found;
    if (!locate_as_dosbox_does(drives, file, place, found, problem)) return false;
    if (host::kind_of(found, true) == FileKind::kFolder) {
        problem.clear().add_path(file).add(" is a folder; -f names a file");
        return false;
    }
    dos_path.clear().add(place.drive).add(":\\").add(place.path.text());
    const std::string_view text(dos_path.text());
    const size_t dir_length = text.rfind('\\') - 1;  // after the drive, up to the last '\'
    if (text.size() <= kSplitPathLimit && dir_length <= kSplitDirLimit) return true;
    problem.clear().add_path(file).add(" is too deep for DOS: ");
    problem.add_escaped({dos_path.text(), dos_path.size()});
    return false;
}

bool check_typed_path(const DosboxDrives& drives, const DosPlace& here, const char* path,
                      Text& problem, Text& warning) {
    return check_typed_path(drives, here, SharedWalk(), path, problem, warning);
}

bool check_typed_path(const DosboxDrives& drives, const DosPlace& here, const SharedWalk& shared,
                      const char* path, Text& problem, Text& warning) {
    warning.clear();
    if (path == nullptr) return true;  // no target: the script's lines stay empty
    if (is_host_path(drives, path)) {
        problem.clear().add_quoted(path).add(" is a host path; give a host file with -f");
        return false;
    }
    std::string_view text = without_leading_blanks(path);
    if (text.size() > kSplitPathLimit) {
        problem.clear().add_quoted(path).add(" is longer than a DOS path can be");
        return false;
    }
    char letter = here.drive;
    if (text.size() >= 2 && text[1] == ':') {
        const DosboxDrives::Drive* drive = drives.drive(text[0]);
        if (drive == nullptr || drive->kind == DosboxDrives::Kind::kNone) {
            problem.clear().add("drive ").add_escaped(first_of(text, 2));
            problem.add(" is not mounted; mount it ");
            problem.add("with -m or a MOUNT line in DOSBox's configuration");
            return false;
        }
        if (drive->kind == DosboxDrives::Kind::kUnusable) {
            problem.clear().add("drive ").add(drive_letter_upper(text[0])).add(": (");
            add_source(problem, drive->source).add(") is unusable: ");
            add_reason(problem, drive_letter_upper(text[0]), *drive);
            return false;
        }
        letter = drive_letter_upper(text[0]);
        text.remove_prefix(2);
    }
    const size_t last_separator = text.find_last_of("\\/");
    const std::string_view dir =
        last_separator == std::string_view::npos ? "" : first_of(text, last_separator + 1);
    if (dir.size() > kSplitDirLimit) {
        problem.clear().add("the folders of ").add_quoted(path).add(" are longer than DOS keeps");
        return false;
    }
    const bool names_are_dos_names = each_name(text, [&](std::string_view name) {
        return is_dot_name(name) || refuse_name(name, problem);
    });
    if (!names_are_dos_names) return false;
    // The viewer is given a file: a path that ends in a folder would give it
    // none ("korvid " and nothing after it).
    const std::string_view name = after(text, dir.size());
    if (name.empty() || is_dot_name(name)) {
        problem.clear().add_quoted(path).add(" names a folder, and the viewer needs a file");
        return false;
    }
    return walk_to_target(*drives.drive(letter), letter, here, shared, dir, name, problem, warning);
}

}  // namespace mklaunch

#include "dosbox/dosbox_drives.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "host/host_path.h"
#include "host/path_names.h"
#include "host/text.h"
#include "pathsplit/dos_limits.h"

namespace mklaunch {

Text& add_source(Text& message, const MountSource& source) {
    if (source.file == nullptr) return message.add("-m");
    return message.add_path(source.file).add(':').add_number(source.line);
}

const DosboxDrives::Drive* DosboxDrives::drive(char letter) const {
    const unsigned index = drive_number(letter);
    return index < kDriveCount ? &record(index) : nullptr;
}

bool DosboxDrives::is_mounted(char letter) const {
    const unsigned index = drive_number(letter);
    return index < kDriveCount && in_use(index);
}

namespace {

// The physical form of folder, a typed host path, into out; null when it
// is one, else the reason it cannot be mounted.
const char* resolve_folder(const char* folder, HostPath& out) {
    HostPath absolute;
    int error = 0;
    FileKind kind = FileKind::kMissing;
    if (!host::absolute_path(folder, false, absolute, error)) {
        return host::error_text(error != 0 ? error : host::error_for(Condition::kNameTooLong));
    }
    if (!host::real_path(absolute, out, kind, error)) return host::error_text(error);
    if (host::kind_of(out, true) != FileKind::kFolder) {
        return host::error_text(host::error_for(Condition::kNotAFolder));
    }
    return nullptr;
}

// The folder typed as folder, as it was written (made absolute with its
// links kept), into drive.written where that is not drive.folder, its
// physical form; else only is_folder is set, as it most often is, so that
// the drive's record is touched only as far as its folder. False where it
// does not fit. The path is found in a frame of its own, which a mount's
// other calls do not carry.
[[gnu::noinline]] bool keep_written_form(const char* folder, DosboxDrives::Drive& drive,
                                         bool& is_folder) {
    HostPath logical;
    if (Text ignored; !logical_path(folder, logical, ignored)) return false;
    is_folder = std::strcmp(logical, drive.folder) == 0;
    return is_folder || copy_path(drive.written, logical);
}

}  // namespace

bool DosboxDrives::mount(char letter, const char* dir, const MountSource& source) {
    Text expanded;
    const char* reason = nullptr;
    const char* folder = expand_home(dir, expanded, reason);
    // The drive is written in place: on a failure it is made unusable, or
    // the run refused, either way.
    Drive& mounted = reset_drive(letter, Kind::kNone, source);
    if (folder != nullptr) reason = resolve_folder(folder, mounted.folder);
    bool written_is_folder = false;
    if (reason == nullptr && !keep_written_form(folder, mounted, written_is_folder)) {
        reason = host::error_text(host::error_for(Condition::kNameTooLong));
    }
    if (reason != nullptr) {
        // The folder tried, which fits: dir or its expansion, each shorter
        // than a host path.
        mount_unusable(letter, dir, source, reason, false);
        copy_path(mounted.folder, folder != nullptr ? folder : dir);
        mounted.mount_failed = true;
        return false;
    }
    reset_drive(letter, Kind::kFolder, source);
    mounted.written_is_folder = written_is_folder;
    mounted.length = folder_length(mounted.folder);
    mounted.written_length = folder_length(mounted.written_form());
    return true;
}

DosboxDrives::Drive& DosboxDrives::reset_drive(char letter, Kind kind, const MountSource& source) {
    const size_t index = drive_number(letter);
    Drive& taken = record(index);
    taken.kind = kind;
    taken.length = 0;
    taken.written_length = 0;
    taken.written_is_folder = false;
    taken.source = source;
    taken.reason[0] = '\0';
    taken.mount_failed = false;
    taken.in_dosbox = false;
    taken.cd_rom = false;
    taken.overlaid = false;
    if (kind == Kind::kNone) {
        in_use_ &= ~(uint32_t{1} << index);
    } else {
        in_use_ |= uint32_t{1} << index;
    }
    return taken;
}

bool DosboxDrives::overlay(char letter, const char* dir, const MountSource& source,
                           const char*& reason) {
    Text expanded;
    const char* folder = expand_home(dir, expanded, reason);
    Drive& base = record(drive_number(letter));
    if (folder != nullptr) reason = resolve_folder(folder, base.overlay);
    if (reason != nullptr) return false;
    base.overlaid = true;
    base.overlay_length = folder_length(base.overlay);
    base.overlay_source = source;
    return true;
}

void DosboxDrives::mount_image(char letter, const MountSource& source) {
    reset_drive(letter, Kind::kImage, source).folder[0] = '\0';
}

void DosboxDrives::mount_unusable(char letter, const char* dir, const MountSource& source,
                                  const char* reason, bool in_dosbox) {
    // dir may be the drive's own folder: it is taken before the drive is
    // reset. It fits: a word of a line is shorter than a host path.
    Text folder;
    folder.add(dir);
    Drive& unusable = reset_drive(letter, Kind::kUnusable, source);
    const size_t kept = std::min(folder.size(), sizeof unusable.written - 1);
    unusable.folder[0] = '\0';
    std::memcpy(unusable.written, folder.text(), kept);
    unusable.written[kept] = '\0';
    const size_t reason_length = std::min(std::strlen(reason), sizeof unusable.reason - 1);
    std::memcpy(unusable.reason, reason, reason_length);
    unusable.reason[reason_length] = '\0';
    unusable.in_dosbox = in_dosbox;
}

void DosboxDrives::unmount(char letter) {
    reset_drive(letter, Kind::kNone, {});
}

bool DosboxDrives::joins_the_cd_roms(char letter) const {
    size_t first = kDriveCount;
    size_t last = 0;
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i) || !record(i).cd_rom) continue;
        first = std::min(first, i);
        last = i;
    }
    const size_t index = drive_number(letter);
    return first == kDriveCount || index + 1 == first || index == last + 1;
}

void DosboxDrives::make_cd_rom(char letter) {
    record(drive_number(letter)).cd_rom = true;
}

void DosboxDrives::clear() {
    // Nothing is written where nothing is mounted: drives kept aside for a
    // second file that mounts any stay untouched.
    if (in_use_ == 0) return;
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (in_use(i)) record(i).kind = Kind::kNone;
    }
    in_use_ = 0;
}

bool DosboxDrives::empty() const {
    return in_use_ == 0;
}

void DosboxDrives::add_unusable(Text& problem) const {
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i) || record(i).kind != Kind::kUnusable) continue;
        const Drive& unusable = record(i);
        problem.add("; drive ").add(static_cast<char>('A' + i)).add(": (");
        add_source(problem, unusable.source).add(") is unusable: ");
        add_reason(problem, static_cast<char>('A' + i), unusable);
    }
}

bool DosboxDrives::same_as(const DosboxDrives& other) const {
    if (in_use_ != other.in_use_) return false;
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i)) continue;
        const Drive& mine = record(i);
        const Drive& theirs = other.record(i);
        if (mine.kind != theirs.kind || std::strcmp(mine.folder, theirs.folder) != 0 ||
            std::strcmp(mine.written_form(), theirs.written_form()) != 0 ||
            mine.overlaid != theirs.overlaid ||
            (mine.overlaid && std::strcmp(mine.overlay, theirs.overlay) != 0)) {
            return false;
        }
    }
    return true;
}

bool DosboxDrives::holds(const char* host_path) const {
    const std::string_view path(host_path);
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i) || record(i).kind != Kind::kFolder) continue;
        const Drive& each = record(i);
        if (folder_holds(each.written_form(), each.written_length, path) ||
            folder_holds(each.folder, each.length, path) ||
            (each.overlaid && folder_holds(each.overlay, each.overlay_length, path))) {
            return true;
        }
    }
    return false;
}

namespace {

// The names of rest, the part of a host path below a mounted folder
// ("/ART/LOGO.ANS"), into dos_path as DOS shows them, '\\' between them.
// False, with the reason in problem, where one is no name DOSBox shows.
bool dos_names_of(std::string_view rest, Text& dos_path, Text& problem) {
    dos_path.clear();
    while (!rest.empty()) {
        rest.remove_prefix(1);  // the '/' before the name
        const std::string_view name = first_of(rest, rest.find('/'));
        rest.remove_prefix(name.size());
        if (name.empty()) continue;  // the root itself, "/"
        if (!check_dos_name(name.data(), name.size(), problem)) return false;
        if (dos_path.size() != 0) dos_path.add('\\');
        dos_path.add(name);
    }
    return true;
}

}  // namespace

bool DosboxDrives::locate(const char* host_path, DosPlace& place, Text& problem,
                          const char* subject, const char* hint) const {
    const std::string_view path(host_path);
    size_t deepest = 0;
    char letter = '\0';
    for (size_t i = 0; i < kDriveCount; ++i) {
        if (!in_use(i) || record(i).kind != Kind::kFolder) continue;
        const Drive& candidate = record(i);
        for (const auto& [folder, length] :
             {std::pair<const char*, size_t>{candidate.written_form(), candidate.written_length},
              {candidate.folder, candidate.length},
              {candidate.overlaid ? candidate.overlay : "", candidate.overlay_length}}) {
            if (folder[0] == '\0') continue;
            if (folder_holds(folder, length, path) && (letter == '\0' || length > deepest)) {
                deepest = length;
                letter = static_cast<char>('A' + i);
            }
        }
    }
    if (letter == '\0') {
        problem.clear().add(subject).add_path(host_path).add(" is outside every mounted folder");
        problem.add(hint);
        add_unusable(problem);
        return false;
    }
    place.drive = letter;
    if (!dos_names_of(after(path, deepest), place.path, problem)) return false;
    // Memory runs out only for a path far deeper than DOS holds, which is
    // then not to be taken in part.
    if (place.path.incomplete()) {
        problem.clear().add(subject).add_path(host_path).add(" is too deep for DOS");
        return false;
    }
    return true;
}

Text& add_reason(Text& message, char letter, const DosboxDrives::Drive& drive) {
    if (!drive.mount_failed) return message.add(drive.reason);
    message.add_path(drive.folder).add(": cannot mount as drive ").add(letter).add(": ");
    message.add(drive.reason);
    // A line of a configuration is followed by the next; -m ends the run.
    return drive.source.file != nullptr ? message.add("; DOSBox mounts nothing") : message;
}

}  // namespace mklaunch

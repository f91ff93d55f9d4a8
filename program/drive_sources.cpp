#include "program/drive_sources.h"

#include <algorithm>
#include <cstring>

#include "dosbox/dosbox_config.h"
#include "dosbox/dosbox_places.h"
#include "dosbox/warnings.h"
#include "host/host.h"
#include "host/text.h"
#include "launcher/run.h"
#include "program/message.h"

namespace mklaunch {
namespace {

// The places of each DOSBox's own file on this system, at most.
constexpr size_t kMaxPlaces = sizeof kDosboxPlaces / sizeof kDosboxPlaces[0];

// How the refusal for want of a drive begins; what was looked at follows,
// in parentheses.
constexpr char kNoDrive[] = "no DOSBox drive is known: name one with -m C:DIR or --conf FILE (";

// What DOSBox may read that the run cannot see.
constexpr char kUnseen[] =
    "DOSBox also reads a dosbox.conf of the folder it starts in, and files its command line "
    "names, which the run cannot see: name such a file with --conf";

// How a warning that the user's own configuration is passed over ends.
constexpr char kPassedOver[] = "; DOSBox's own configuration is passed over";

// What the run found at one place.
struct Found {
    const DosboxPlace* place = nullptr;
    const char* path = "";  // in the run's paths of places
    FileIdentity identity;  // the file read there, where it exists
    bool exists = false;
    bool skipped = false;  // not read: the build read a file before it
};

// The places' paths, one after another, so that a run touches only the
// pages they fill, not a page a place. The record starts a page: a run's
// few paths, a few hundred bytes, then lie in the page of its count, not
// across the next page's start wherever the record happens to fall.
class alignas(4096) PlacePaths {
public:
    // Starts again, for a run's places.
    void clear() { used_ = 0; }

    // Room for the next place's path, written there in place and then
    // kept by keep_next(), so that no path of its own is on the stack: a
    // path a place, each shorter than a host path can be, leaves a host
    // path's room after those kept before.
    HostPath& next() {
        bytes_[used_] = '\0';
        return *reinterpret_cast<HostPath*>(bytes_ + used_);
    }

    // The path written in next(), kept until clear().
    const char* keep_next() {
        const char* kept = bytes_ + used_;
        used_ += std::strlen(kept) + 1;
        return kept;
    }

private:
    // The count first, in the page the first paths fill.
    size_t used_ = 0;
    char bytes_[kMaxPlaces * kHostPathMax] = {};
};

// Says that several DOSBox builds' files mount drives: the found ones that
// mounting lists.
void describe_several(const Found* found, const size_t* mounting, size_t mountings, Text& problem) {
    problem.add("the configurations of several DOSBox builds mount drives:");
    for (size_t i = 0; i < mountings; ++i) {
        const Found& each = found[mounting[i]];
        problem.add(i == 0 ? " " : ", ").add_path(each.path).add(" (");
        problem.add(dosbox_name(each.place->dosbox)).add(", --dosbox=").add(each.place->choice);
        problem.add(')');
    }
    problem.add("; choose one with its --dosbox, or with --conf FILE");
}

// Whether every version's file of a versioned place (DOSBox-X's
// dosbox-x-*.conf) mounts the drives that chosen's, read into drives,
// mounts: DOSBox-X reads only its own version's, which the run cannot
// know. Where one mounts others, problem says which, and how to choose.
bool same_in_every_version(const DosboxPlace& place, const char* chosen, const DosboxDrives& drives,
                           Text& problem) {
    Text paths;
    if (version_files(place, paths) < 2) return true;
    // cppcheck-suppress unassignedVariable ; filled through into below
    static DosboxDrives other;
    for (const char* each = paths.text(); each < paths.text() + paths.size();
         each += std::strlen(each) + 1) {
        if (std::strcmp(each, chosen) == 0) continue;
        other.clear();
        Text ignored;
        const ConfigRead read =
            read_dosbox_config(each, other, ignored, kUnsaidWarnings, place.dosbox);
        // A file that cannot be read is left to the refusal of the run that
        // reads it.
        if (read != ConfigRead::kApplied || other.same_as(drives)) continue;
        problem.clear().add(dosbox_name(place.dosbox)).add(" reads only the file of its own ");
        problem.add("version, and the files of two versions mount different drives: ");
        problem.add_path(chosen).add(" and ").add_path(each);
        problem.add("; choose one with --conf FILE");
        return false;
    }
    return true;
}

// Shows the drives of each found file that mounting lists, under its
// build's name, its --dosbox and its path, into drives; false where
// standard output cannot be written.
bool show_each(const Found* found, const size_t* mounting, size_t mountings, DosboxDrives& drives) {
    for (size_t i = 0; i < mountings; ++i) {
        const Found& each = found[mounting[i]];
        Text heading;
        heading.add(dosbox_name(each.place->dosbox)).add(" (--dosbox=").add(each.place->choice);
        heading.add("), ").add_path(each.path).add(":\n");
        drives.clear();
        Text ignored;
        static_cast<void>(
            read_dosbox_config(each.path, drives, ignored, kUnsaidWarnings, each.place->dosbox));
        if (!host::write_stream(Stream::kOutput, heading.text(), heading.size()) ||
            !show_drives(drives, "  ")) {
            return false;
        }
    }
    return true;
}

// The usage error for no drive known, naming each place looked at.
bool refuse_none(const Found* found, size_t count) {
    Text problem;
    problem.add(kNoDrive);
    // Why places below the home folder were not looked at, where any were.
    const bool below_home = std::any_of(found, found + count, [](const Found& each) {
        return each.place->base != UserFolder::kLocalAppData;
    });
    const char* no_home = nullptr;
    if (below_home && host::home_folder(no_home) == nullptr) {
        problem.add("no home folder is known: ").add(no_home).add("; ");
    }
    problem.add("looked for DOSBox's own configuration at");
    for (size_t i = 0; i < count; ++i) {
        problem.add(i == 0 ? " " : "; ").add_path(found[i].path);
        problem.add(found[i].exists    ? ", which mounts no drive"
                    : found[i].skipped ? ", not read, as the build reads the one before"
                                       : ", not there");
    }
    problem.add("; ").add(kUnseen).add(')');
    return usage_error(problem.text());
}

// Whether the user's own configuration must give the drives, or only may:
// with -m, the drives -m names are enough.
enum class OwnDrives { kNeeded, kAdded };

// Whether the build of place read, or passed over, the file of its place
// just before, the last of found.
bool read_before(const Found* found, size_t count, const DosboxPlace& place) {
    return count > 0 && std::strcmp(found[count - 1].place->choice, place.choice) == 0 &&
           (found[count - 1].exists || found[count - 1].skipped);
}

// Where the user's own drives cannot be used: with -m, the warning, and
// true; else the problem said as a failure of status failure, and false.
bool own_drives_unusable(OwnDrives need, const Text& problem, int failure, int& status,
                         DosboxDrives& drives) {
    drives.clear();
    if (need == OwnDrives::kAdded) {
        say(Text().add("warning: ").add(problem.text()).add(kPassedOver));
        return true;
    }
    status = failure;
    if (failure == kUsageError) return usage_error(problem.text());
    say(problem);
    return false;
}

// Whether the run looks at place: one of this system's, and wanted's
// where that is given.
bool is_considered(const DosboxPlace& place, const char* wanted) {
    return place.system == host::system() && (wanted == nullptr || chooses(wanted, place));
}

// Reads the file found at here into into, setting here.exists and
// here.identity where it is there. False where it cannot be used, with
// problem and the status to fail with in failure.
bool read_place(Found& here, DosboxDrives& into, Text& problem, int& failure) {
    const DosboxPlace& place = *here.place;
    const ConfigRead read = read_dosbox_config_if_there(here.path, into, problem, kSaidWarnings,
                                                        place.dosbox, &here.identity);
    if (read == ConfigRead::kMissing) return true;
    failure = kUsageError;
    if (read == ConfigRead::kRefused) failure = kScriptNotWritten;
    if (read == ConfigRead::kRefused || (std::strchr(place.path, '*') != nullptr &&
                                         !same_in_every_version(place, here.path, into, problem))) {
        return false;
    }
    here.exists = true;
    return true;
}

// Reads the file found at here into into, as read_place does, and tells
// whether it mounts drives there. Where into is aside, drives kept only to
// tell whether a later file mounts any, it is emptied after a file was
// read into it, not before each of the files, most of which are not there.
bool read_mounting(Found& here, DosboxDrives& into, bool aside, bool& mounts, Text& problem,
                   int& failure) {
    const bool read = read_place(here, into, problem, failure);
    mounts = read && here.exists && !into.empty();
    if (aside && (!read || here.exists)) into.clear();
    return read;
}

// Reads the user's own file of each DOSBox (only wanted's, where given)
// into drives: the first that mounts a drive there, any later one into a
// scratch map only to tell that it mounts drives too. Where one cannot be
// read, several mount drives, or none does: false, having said why, where
// they are needed; else none of them is used, with a warning for the
// first two. Where several mount drives and show_several is set, each
// one's drives are shown, and status is 0.
bool read_own_configuration(const char* wanted, OwnDrives need, bool show_several,
                            DosboxDrives& drives, int& status, FilesRead& read_files) {
    static Found found[kMaxPlaces];
    static PlacePaths paths;
    paths.clear();
    // cppcheck-suppress unassignedVariable ; filled through into below
    static DosboxDrives later;
    Text problem;
    size_t count = 0;
    size_t mounting[kMaxPlaces] = {};
    size_t mountings = 0;
    for (const DosboxPlace& place : kDosboxPlaces) {
        if (!is_considered(place, wanted)) continue;
        Found& here = found[count];
        here.place = &place;
        here.exists = false;
        // A build reads such a file only where its places before hold none.
        here.skipped = place.only_without_the_ones_before && read_before(found, count, place);
        ++count;
        const bool known = resolve_place(place, paths.next());
        here.path = paths.keep_next();
        if (!known || here.skipped) continue;
        int failure = 0;
        bool mounts = false;
        if (!read_mounting(here, mountings == 0 ? drives : later, mountings > 0, mounts, problem,
                           failure)) {
            return own_drives_unusable(need, problem, failure, status, drives);
        }
        if (!here.exists) continue;
        read_files.add(here.identity, FilesRead::Kind::kConfiguration);
        if (mounts) mounting[mountings++] = count - 1;
    }
    if (mountings == 1) return true;
    if (mountings > 1 && show_several) {
        status = show_each(found, mounting, mountings, drives) ? 0 : not_shown();
        return false;
    }
    if (mountings > 1) {
        describe_several(found, mounting, mountings, problem.clear());
        return own_drives_unusable(need, problem, kUsageError, status, drives);
    }
    if (need == OwnDrives::kAdded) return true;
    status = kUsageError;
    return refuse_none(found, count);
}

}  // namespace

bool gather_drives(const Options& options, DosboxDrives& drives, int& status, FilesRead& read) {
    Text problem;
    read.clear();
    drives.clear();
    status = kScriptNotWritten;
    Dosbox dosbox = Dosbox::k074;
    const bool named = options.dosbox != nullptr && dosbox_named(options.dosbox, dosbox);
    // -m adds its drives to the user's own, in place of theirs of its
    // letters; --conf stands in place of the user's own, but for DOSBox
    // Staging, which reads its own file first and then each --conf, their
    // [autoexec] lines joined.
    const bool layered = named && dosbox == Dosbox::kStaging && !options.no_primary_config;
    if (options.config_count == 0 || layered) {
        const OwnDrives need = options.mount_count == 0 && options.config_count == 0
                                   ? OwnDrives::kNeeded
                                   : OwnDrives::kAdded;
        const bool show_several = options.request == Options::Request::kMounts &&
                                  options.config_count == 0 && options.mount_count == 0;
        if (!read_own_configuration(named ? options.dosbox : nullptr, need, show_several, drives,
                                    status, read)) {
            return false;
        }
        status = kScriptNotWritten;
    }
    for (size_t i = 0; i < options.config_count; ++i) {
        FileIdentity identity;
        if (read_dosbox_config(options.configs[i], drives, problem, kSaidWarnings, dosbox,
                               &identity) != ConfigRead::kApplied) {
            say(problem);
            return false;
        }
        read.add(identity, FilesRead::Kind::kConfiguration);
    }
    for (size_t i = 0; i < options.mount_count; ++i) {
        const Options::Mount& mount = options.mounts[i];
        if (!drives.mount(mount.letter, mount.dir, {})) {
            say(add_reason(problem.clear(), drive_letter_upper(mount.letter),
                           *drives.drive(mount.letter)));
            return false;
        }
    }
    if (!drives.empty()) return true;
    status = kUsageError;
    problem.clear().add(kNoDrive).add("no MOUNT line in --conf's files)");
    return usage_error(problem.text());
}

bool show_drives(const DosboxDrives& drives, const char* indent) {
    using Kind = DosboxDrives::Kind;
    bool shown = true;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const DosboxDrives::Drive& drive = *drives.drive(letter);
        if (drive.kind == Kind::kNone) continue;
        Text line;
        line.add(indent).add(letter).add(": ");
        if (drive.kind == Kind::kImage) {
            line.add("(a disk image)");
        } else {
            line.add_path(drive.kind == Kind::kUnusable ? drive.written : drive.folder);
        }
        add_source(line.add("  from "), drive.source);
        if (drive.kind == Kind::kFolder && drive.overlaid) {
            line.add("  (overlay: ").add_path(drive.overlay).add("  from ");
            add_source(line, drive.overlay_source).add(')');
        }
        if (drive.kind == Kind::kUnusable)
            add_reason(line.add("  (unusable: "), letter, drive).add(')');
        line.add('\n');
        shown = shown && host::write_stream(Stream::kOutput, line.text(), line.size());
    }
    return shown;
}

}  // namespace mklaunch

#include "dosbox/dosbox_config.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "dosbox/listing.h"
#include "host/host_path.h"
#include "host/text.h"
#include "pathsplit/dos_limits.h"

namespace mklaunch {
namespace {

bool is_blank(char c) {
    return c == ' ';
}

// A batch line as DOSBox's shell runs it, without its redirections: a
// '>', ">>" or '<' outside quotes is taken out with the file name after
// it, and a '|' ends the command.
void without_redirections(std::string_view line, Text& out) {
    bool quoted = false;
    for (size_t at = 0; at < line.size(); ++at) {
        // The bytes up to the next that matters go in at once.
        const size_t run = std::min(line.find_first_of(quoted ? "\"" : "\"<>|", at), line.size());
        out.add(line.data() + at, run - at);
        at = run;
        if (at == line.size()) return;
        const char c = line[at];
        if (c == '"') {
            quoted = !quoted;
            out.add(c);
            continue;
        }
        if (c == '|') return;
        while (at + 1 < line.size() && (line[at + 1] == '>' || is_blank(line[at + 1]))) ++at;
        while (at + 1 < line.size() && !is_blank(line[at + 1])) ++at;
    }
}

// The words of one batch line, as a DOSBox splits them: at blanks only (a
// tab is part of a word, so "mount<TAB>c" is no MOUNT), with double quotes
// as its rules read them.
class Words {
public:
    Words(std::string_view line, Quotes quotes) : rest_(line), quotes_(quotes) {}

    // The next word into word; false at the end of the line.
    bool next(Text& word) {
        while (!rest_.empty() && is_blank(rest_.front())) rest_.remove_prefix(1);
        if (rest_.empty()) return false;
        word.clear();
        if (quotes_ == Quotes::kOpenAWord) {
            take_opened_word(word);
        } else {
            take_toggled_word(word);
        }
        if (word.size() >= kHostPathMax) too_long_ = true;
        return true;
    }

    // Whether a word was longer than a host path can be.
    [[nodiscard]] bool too_long() const { return too_long_; }

    // Whether a quote stood inside a word, where a build that opens quoted
    // words only at their start splits or keeps it otherwise than a shell:
    // "/x/S S"/sub is two words, /x/"S S" keeps its quotes.
    [[nodiscard]] bool quote_inside_a_word() const { return quote_inside_a_word_; }

private:
    void take_opened_word(Text& word) {
        if (rest_.front() == '"') {
            rest_.remove_prefix(1);
            const size_t close = std::min(rest_.find('"'), rest_.size());
            word.add(first_of(rest_, close));
            rest_.remove_prefix(std::min(close + 1, rest_.size()));
            // The word goes on after its closing quote.
            if (rest_.find_first_not_of(' ') == 0) quote_inside_a_word_ = true;
            return;
        }
        const size_t end = std::min(rest_.find(' '), rest_.size());
        word.add(first_of(rest_, end));
        if (first_of(rest_, end).find('"') != std::string_view::npos) quote_inside_a_word_ = true;
        rest_.remove_prefix(end);
    }

    void take_toggled_word(Text& word) {
        bool quoted = false;
        while (!rest_.empty() && (quoted || !is_blank(rest_.front()))) {
            if (rest_.front() == '"') {
                quoted = !quoted;
            } else {
                word.add(rest_.front());
            }
            rest_.remove_prefix(1);
        }
    }

    std::string_view rest_;
    Quotes quotes_;
    bool too_long_ = false;
    bool quote_inside_a_word_ = false;
};

// A drive as MOUNT takes it: a letter, with or without its colon.
bool is_drive_word(const char* word) {
    return is_drive_letter(word[0]) && (word[1] == '\0' || (word[1] == ':' && word[2] == '\0'));
}

// Hands over a warning of a line: "warning: FILE:LINE: drive C: what", the
// drive where the line names one.
void warn(const Warnings& warnings, const MountSource& source, char letter, const Text& what) {
    Text message;
    add_source(message.add("warning: "), source).add(": ");
    if (letter != '\0') message.add("drive ").add(drive_letter_upper(letter)).add(": ");
    warnings.add(message.add(what.text(), what.size()));
}

// Warns that the build mounts nothing for a line, and why.
void warn_of_nothing_mounted(const Warnings& warnings, const MountSource& source, char letter,
                             const DosboxRules& rules, const Text& why) {
    Text what;
    what.add(rules.name).add(" mounts nothing for this line: ").add(why.text(), why.size());
    warn(warnings, source, letter, what);
}

// The words of one MOUNT or IMGMOUNT line after its command word, as its
// DOSBox reads them: the options it takes out, then the drive and the
// folder or image from the words left.
struct MountLine {
    Text positional[2];
    size_t positionals = 0;
    char unmount = '\0';        // the drive -u names, where it names one
    bool unmount_last = false;  // a -u with nothing after it
    bool typed = false;         // a -t with its value
    Text type;
    bool next_free_letter = false;  // -nl
};

const MountOption* option_named(const DosboxRules& rules, const char* word) {
    for (size_t i = 0; i < rules.option_count; ++i) {
        if (same_ignoring_case(word, rules.options[i].name)) return &rules.options[i];
    }
    return nullptr;
}

void read_mount_line(Words& words, const DosboxRules& rules, MountLine& line) {
    Text word;
    bool have_word = words.next(word);
    while (have_word) {
        const MountOption* option = option_named(rules, word.text());
        if (option == nullptr) {
            if (line.positionals < 2) line.positional[line.positionals++].add(word.text());
            have_word = words.next(word);
            continue;
        }
        const bool is_unmount = same_ignoring_case(word.text(), "-u");
        const bool is_type = same_ignoring_case(word.text(), "-t");
        if (same_ignoring_case(word.text(), "-nl")) line.next_free_letter = true;
        if (!option->takes_value) {
            have_word = words.next(word);
            continue;
        }
        // An option without its value at the end is left be.
        if (!words.next(word)) {
            line.unmount_last = is_unmount;
            return;
        }
        if (is_unmount) line.unmount = is_drive_word(word.text()) ? word.text()[0] : '?';
        if (is_type) {
            line.typed = true;
            line.type.clear().add(word.text());
        }
        have_word = words.next(word);
    }
}

// The kind of drive -t asks for, as the build reads its value.
enum class MountType { kFolder, kCdrom, kOverlay, kNone };

MountType type_named(std::string_view type) {
    if (type == "dir" || type == "floppy") return MountType::kFolder;
    if (type == "cdrom") return MountType::kCdrom;
    if (type == "overlay") return MountType::kOverlay;
    return MountType::kNone;
}

void add_lower_case(Text& out, std::string_view text) {
    for (const char c : text) out.add(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
}

MountType type_of(const MountLine& line, const DosboxRules& rules) {
    if (!line.typed) return MountType::kFolder;
    Text value;
    if (rules.type_in_any_case) {
        add_lower_case(value, {line.type.text(), line.type.size()});
    } else {
        value.add(line.type.text(), line.type.size());
    }
    return type_named({value.text(), value.size()});
}

// Why the build mounts nothing for a -t value it does not take.
void add_type_refusal(Text& why, const MountLine& line) {
    Text lower;
    add_lower_case(lower, {line.type.text(), line.type.size()});
    if (type_named({lower.text(), lower.size()}) != MountType::kNone) {
        why.add("it takes -t's value in lower case only; write -t ").add_escaped(lower.text());
    } else {
        why.add("its MOUNT has no drive type ").add_quoted(line.type.text());
        why.add("; leave -t out for a folder");
    }
}

// Why DOSBox mounts nothing for a folder, or null when it mounts it (an
// absolute folder or one under a home). DOSBox does not expand $HOME.
const char* folder_refusal(const char* dir) {
    if (std::strncmp(dir, "$HOME", 5) == 0) {
        return "DOSBox does not expand $HOME, so this names a folder '$HOME' relative to "
               "wherever DOSBox starts; write ~ for the home folder";
    }
    return nullptr;
}

// The letter a mount of letter takes: itself, or with -nl where it is
// taken, the next free one after it; '\0' for none.
char letter_to_mount(const DosboxDrives& drives, char letter, bool next_free) {
    if (!next_free) return letter;
    for (char each = letter; each <= 'Z'; ++each) {
        if (!drives.is_mounted(each)) return each;
    }
    return '\0';
}

// What an image mount leaves: an image where the file is there, nothing
// where it is not, and an unusable drive for a relative name, which DOSBox
// takes from wherever it starts.
void mount_image(DosboxDrives& drives, char letter, const char* image, const MountSource& source) {
    if (host::root_length(image) == 0 && image[0] != '~') {
        drives.mount_unusable(letter, image, source,
                              "an image relative to wherever DOSBox starts, which the run cannot "
                              "know",
                              true);
        return;
    }
    if (image[0] == '~' || host::kind_of(image, true) == FileKind::kRegular) {
        drives.mount_image(letter, source);
    }
}

// An overlay line: it needs a drive to lie over; over a folder, DOSBox
// writes the drive's new and changed files into the overlay folder and
// shows those copies over the folder's own. A build without overlays
// mounts nothing for it, and leaves a drive there as it was.
void apply_overlay(DosboxDrives& drives, char letter, const char* dir, const MountSource& source,
                   const DosboxRules& rules) {
    const DosboxDrives::Drive& existing = *drives.drive(letter);
    if (!rules.has_overlays) {
        if (existing.kind != DosboxDrives::Kind::kNone) return;
        drives.mount_unusable(letter, dir, source,
                              "DOSBox 0.74-3 has no overlays and mounts nothing for this line",
                              false);
        return;
    }
    if (existing.kind == DosboxDrives::Kind::kNone) return;
    const char* reason = nullptr;
    if (existing.kind == DosboxDrives::Kind::kFolder && !existing.overlaid &&
        drives.overlay(letter, dir, source, reason)) {
        return;
    }
    drives.mount_unusable(
        letter, existing.kind == DosboxDrives::Kind::kFolder ? existing.folder : dir, source,
        "it has an overlay the run cannot follow, whose copies DOSBox shows over the folder's "
        "own files",
        true);
}

// Whether DOSBox keeps what letter holds over a new MOUNT of it: a folder,
// an image, or a drive it mounts although the run cannot use it. A letter
// not mounted is told so without a look at its drive.
bool is_taken(const DosboxDrives& drives, char letter) {
    if (!drives.is_mounted(letter)) return false;
    const DosboxDrives::Drive& drive = *drives.drive(letter);
    return drive.kind == DosboxDrives::Kind::kFolder || drive.kind == DosboxDrives::Kind::kImage ||
           (drive.kind == DosboxDrives::Kind::kUnusable && drive.in_dosbox);
}

// The folder dir, which is not there as written, found name by name in
// any case, into found ("~/a" finds "~/A"); false where it is not found
// so, or a name on the way matches several in their folder.
bool find_folder_in_any_case(const char* dir, Text& found) {
    Text expanded;
    const char* why = nullptr;
    const char* folder = expand_home(dir, expanded, why);
    HostPath absolute;
    HostPath walked;
    int error = 0;
    if (folder == nullptr || host::kind_of(folder, true) != FileKind::kMissing ||
        !host::absolute_path(folder, false, absolute, error)) {
        return false;
    }
    const size_t root = host::root_length(absolute);
    copy_path(walked, std::string_view(absolute, root));
    for (std::string_view rest = after(absolute, root); !rest.empty();) {
        const std::string_view name = first_of(rest, rest.find('/'));
        rest = after(rest, name.size() + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            drop_name(walked, root);
            continue;
        }
        // The name as written where it is there, else its one match in
        // any case.
        const size_t end = std::strlen(walked);
        if (!append_name(walked, name)) return false;
        if (host::kind_of(walked, true) != FileKind::kMissing) continue;
        walked[end] = '\0';
        CaseMatches matches;
        if (!find_in_any_case(walked, name, matches, error) || matches.count != 1 ||
            !append_name(walked, matches.first)) {
            return false;
        }
    }
    found.add(walked);
    return true;
}

// A line that mounts a folder or an image as a free letter.
void apply_folder(DosboxDrives& drives, char letter, const char* dir, bool image, MountType type,
                  const MountSource& source, const DosboxRules& rules) {
    if (image) {
        mount_image(drives, letter, dir, source);
        return;
    }
    if (const char* refusal = folder_refusal(dir)) {
        drives.mount_unusable(letter, dir, source, refusal, false);
        return;
    }
    if (host::root_length(dir) == 0 && dir[0] != '~') {
        drives.mount_unusable(letter, dir, source,
                              "a folder relative to wherever DOSBox starts, which the run cannot "
                              "know; name it with -m",
                              true);
        return;
    }
    Text in_any_case;
    if (rules.finds_folders_in_any_case && find_folder_in_any_case(dir, in_any_case)) {
        dir = in_any_case.text();
    }
    // A folder that cannot be mounted leaves the drive unusable.
    if (drives.mount(letter, dir, source) && type == MountType::kCdrom) drives.make_cd_rom(letter);
}

// One MOUNT or IMGMOUNT line after its command word.
void apply_mount(Words& words, bool image, const MountSource& source, DosboxDrives& drives,
                 const Warnings& warnings, const DosboxRules& rules) {
    MountLine line;
    read_mount_line(words, rules, line);
    if (words.too_long()) return;
    if (line.unmount != '\0') {
        if (line.unmount != '?') drives.unmount(line.unmount);
        return;
    }
    // Without a drive and a folder or image the line only lists or asks;
    // a drive given by number is a BIOS disk, which has no letter. An
    // option the build does not have is taken for the drive.
    if (line.positionals < 2 || !is_drive_word(line.positional[0].text())) {
        if (!image && line.positionals == 2 && line.positional[0].text()[0] == '-') {
            Text why;
            why.add("its MOUNT has no option ").add_quoted(line.positional[0].text());
            warn_of_nothing_mounted(warnings, source, '\0', rules,
                                    why.add(", and takes that word for the drive; leave it out"));
        }
        return;
    }
    const char named = drive_letter_upper(line.positional[0].text()[0]);
    if (line.unmount_last && rules.unmounts_then_mounts) drives.unmount(named);
    const char letter = letter_to_mount(drives, named, line.next_free_letter);
    const MountType type = image ? MountType::kFolder : type_of(line, rules);
    if (type == MountType::kNone) {
        Text why;
        add_type_refusal(why, line);
        warn_of_nothing_mounted(warnings, source, named, rules, why);
        return;
    }
    if (letter == '\0') return;
    Text folder;
    for (size_t i = 0; i < line.positional[1].size(); ++i) {
        const char c = line.positional[1].text()[i];
        folder.add(rules.backslash_is_slash && c == '\\' ? '/' : c);
    }
    if (words.quote_inside_a_word()) {
        Text what;
        what.add(rules.name).add(" takes the folder to be ").add_quoted(folder.text());
        what.add(": a quote opens a word only at the word's start, and ends the word where it ");
        what.add("closes; put the whole folder in quotes");
        warn(warnings, source, letter, what);
    }
    if (type == MountType::kOverlay) {
        apply_overlay(drives, letter, folder.text(), source, rules);
        return;
    }
    if (is_taken(drives, letter)) {
        Text what;
        add_source(what.add("is already mounted (from "), drives.drive(letter)->source);
        warn(warnings, source, letter, what.add("), which DOSBox keeps"));
        return;
    }
    if (letter == 'Z') {
        drives.mount_unusable(letter, folder.text(), source,
                              "Z: is DOSBox's own drive, which MOUNT cannot change; mount the "
                              "folder as another letter",
                              false);
        return;
    }
    // CD-ROM drives' letters follow each other: one that does not join
    // them is not mounted.
    if (type == MountType::kCdrom && !drives.joins_the_cd_roms(letter)) {
        warn_of_nothing_mounted(warnings, source, letter, rules,
                                Text().add("the letters of its CD-ROM drives follow each other, "
                                           "and this one is not next to theirs; give it a "
                                           "letter next to them"));
        return;
    }
    apply_folder(drives, letter, folder.text(), image, type, source, rules);
}

// Whether command, the first word of a line, is the program named: as
// typed at the prompt, with its extension, or from DOSBox's own drive
// ("z:\mount.com", and where the build runs it so, "z:mount").
bool names_program(std::string_view command, std::string_view program, const DosboxRules& rules) {
    const std::string_view folder(rules.program_folder);
    if (same_ignoring_case(first_of(command, 3), "z:\\") &&
        same_ignoring_case(first_of(after(command, 3), folder.size()), folder)) {
        command.remove_prefix(3 + folder.size());
    } else if (rules.runs_from_the_current_folder_of_z &&
               same_ignoring_case(first_of(command, 2), "z:")) {
        command.remove_prefix(2);
    }
    return same_ignoring_case(command, program) ||
           (same_ignoring_case(first_of(command, program.size()), program) &&
            same_ignoring_case(after(command, program.size()), ".com"));
}

// Where a line the run does not follow may hold a MOUNT or IMGMOUNT
// (after an "if" and its condition, or with a '%', which DOSBox expands
// as a batch file's before the command reads its words), the drive it
// names is unusable, with reason, and kept from a later MOUNT, which
// DOSBox may or may not ignore.
void keep_from_use(std::string_view line, const char* reason, const MountSource& source,
                   DosboxDrives& drives, const DosboxRules& rules) {
    Text without_percents;
    for (const char c : line) {
        if (c != '%') without_percents.add(c);
    }
    Words words({without_percents.text(), without_percents.size()}, rules.quotes);
    Text word;
    bool mounts = false;
    while (words.next(word)) {
        if (!mounts) {
            mounts = names_program(word.text(), "mount", rules) ||
                     names_program(word.text(), "imgmount", rules);
            continue;
        }
        if (!is_drive_word(word.text())) continue;
        if (!drives.is_mounted(word.text()[0])) {
            drives.mount_unusable(word.text()[0], "", source, reason, true);
        }
        return;
    }
}

// Where DOSBox's run of the [autoexec] lines, a batch file's, has got to:
// past an "exit", which ends it, or after a "goto", skipping to its label.
struct BatchFlow {
    bool ended = false;
    Text label;  // the label a goto skips to, while its lines are skipped
};

// Follows the line where it changes where DOSBox's run goes; true where
// the line is no command to apply.
bool follow_flow(const Text& command, Words& words, std::string_view line, BatchFlow& flow) {
    if (line.front() == ':') {
        const std::string_view name = without_leading_blanks(after(line, 1));
        if (flow.label.size() != 0 && same_ignoring_case(first_of(name, name.find(' ')),
                                                         {flow.label.text(), flow.label.size()})) {
            flow.label.clear();
        }
        return true;
    }
    if (flow.label.size() != 0) return false;
    if (same_ignoring_case(command.text(), "exit")) {
        flow.ended = true;
        return true;
    }
    if (same_ignoring_case(command.text(), "goto")) {
        Text label;
        if (words.next(label)) {
            flow.label.add(label.text()[0] == ':' ? label.text() + 1 : label.text());
        }
        return true;
    }
    return false;
}

// Whether a line is surely one that neither mounts nor changes where the
// run goes, told from its first word alone: the line holds no '%', which
// could make any line a MOUNT, and its first word no quote or redirection,
// so that it is the command as it stands, and a word of a usual length.
bool is_left_be(std::string_view line, const DosboxRules& rules, const BatchFlow& flow) {
    if (flow.label.size() != 0 || line.front() == ':' || line.find('%') != std::string_view::npos) {
        return false;
    }
    const std::string_view command = first_of(line, line.find(' '));
    if (command.empty() || command.find_first_of("\"<>|") != std::string_view::npos ||
        command.size() >= kHostPathMax) {
        return false;
    }
    // Each command that matters is told by its last letter first: gotO,
    // iF, exiT, mounT, imgmounT, mount.coM and imgmount.coM. A line of a
    // command that ends otherwise, as "echo" and "cls" do, is compared with
    // none of them.
    const auto mounts = [command, &rules] {
        return names_program(command, "mount", rules) || names_program(command, "imgmount", rules);
    };
    switch (ascii_upper(command.back())) {
        case 'O':
            return !same_ignoring_case(command, "goto");
        case 'F':
            return !same_ignoring_case(command, "if");
        case 'T':
            return !same_ignoring_case(command, "exit") && !mounts();
        case 'M':
            return !mounts();
        default:
            return true;
    }
}

// One line of the [autoexec] section. False, with the reason in problem,
// for a MOUNT or IMGMOUNT line with a word too long to hold whole.
bool apply_line(std::string_view line, const MountSource& source, DosboxDrives& drives,
                const Warnings& warnings, const DosboxRules& rules, BatchFlow& flow,
                Text& problem) {
    if (flow.ended) return true;
    if (line.front() == '@') line.remove_prefix(1);
    if (line.empty() || is_left_be(line, rules, flow)) return true;
    Text command_line;
    without_redirections(line, command_line);
    Words words({command_line.text(), command_line.size()}, rules.quotes);
    Text command;
    const bool has_command = words.next(command);
    if (follow_flow(command, words, line, flow) || !has_command) return true;
    const std::string_view all(command_line.text(), command_line.size());
    if (flow.label.size() != 0) {
        keep_from_use(all,
                      "a line between a goto and its label, which DOSBox skips; name the "
                      "drive's folder with -m",
                      source, drives, rules);
        return true;
    }
    if (same_ignoring_case(command.text(), "if")) {
        keep_from_use(all,
                      "a line under an if, which DOSBox runs or not by a condition the run "
                      "cannot know; name the drive's folder with -m",
                      source, drives, rules);
        return true;
    }
    if (line.find('%') != std::string_view::npos) {
        keep_from_use(all,
                      "DOSBox expands '%' in the line as a batch file's, which the run does not "
                      "follow; name the drive's folder with -m",
                      source, drives, rules);
        return true;
    }
    const bool mount = names_program(command.text(), "mount", rules);
    const bool image = names_program(command.text(), "imgmount", rules);
    if (mount || image) {
        apply_mount(words, image, source, drives, warnings, rules);
    }
    if (!words.too_long()) return true;
    add_source(problem.clear(), source).add(": a word of this ");
    problem.add_escaped({command.text(), command.size()});
    problem.add(" line is longer than a host path can be");
    return false;
}

bool is_trimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f';
}

std::string_view trimmed(std::string_view line) {
    size_t first = 0;
    size_t end = line.size();
    while (first < end && is_trimmed(line[first])) ++first;
    while (end > first && is_trimmed(line[end - 1])) --end;
    return {line.data() + first, end - first};
}

// Whether the build has a section of name.
bool has_section(const DosboxRules& rules, std::string_view name) {
    for (size_t i = 0; i < rules.section_count; ++i) {
        if (same_ignoring_case(name, rules.sections[i])) return true;
    }
    return false;
}

// Reads a configuration line by line, as its lines come, keeping what the
// lines before have set: the section, and where DOSBox's run of the
// [autoexec] lines has got to.
class ConfigReader {
public:
    ConfigReader(const char* file, DosboxDrives& drives, Text& problem, const Warnings& warnings,
                 Dosbox dosbox)
        : rules_(rules_of(dosbox)),
          source_{file, 0},
          drives_(drives),
          problem_(problem),
          warnings_(warnings) {}

    // One line, without its '\n'. False, with the reason in problem, where
    // it cannot be applied.
    bool read(std::string_view raw) {
        const std::string_view line = trimmed(raw);
        ++source_.line;
        // DOSBox skips comments, and a '[' starts the next section: a
        // header needs its ']'. A byte order mark before a header makes it
        // no header, so that its section's lines go with the one before.
        if (line.empty() || line.front() == '#' ||
            (line.front() == '%' && rules_.percent_starts_a_comment)) {
            return true;
        }
        const size_t close = line.front() == '[' ? line.find(']') : std::string_view::npos;
        if (close != std::string_view::npos) {
            const std::string_view name = first_of(after(line, 1), close - 1);
            if (rules_.unknown_section == UnknownSection::kEndsTheSection ||
                has_section(rules_, name)) {
                in_autoexec_ = same_ignoring_case(name, "autoexec");
            }
            return true;
        }
        const std::string_view after_mark = after(line, 3);
        if (first_of(line, 3) == "\xEF\xBB\xBF" &&
            same_ignoring_case(first_of(after_mark, 10), "[autoexec]")) {
            Text warning;
            add_source(warning.add("warning: "), source_);
            warning.add(": a byte order mark (BOM) before [autoexec] hides the section from ");
            warning.add("DOSBox, which mounts none of its drives; save the file without one");
            warnings_.add(warning);
            in_autoexec_ = false;
            return true;
        }
        return !in_autoexec_ ||
               apply_line(line, source_, drives_, warnings_, rules_, flow_, problem_);
    }

private:
    const DosboxRules& rules_;
    MountSource source_;
    DosboxDrives& drives_;
    Text& problem_;
    const Warnings& warnings_;
    bool in_autoexec_ = false;
    BatchFlow flow_;
};

}  // namespace

bool apply_dosbox_config(std::string_view text, const char* file, DosboxDrives& drives,
                         Text& problem, const Warnings& warnings, Dosbox dosbox) {
    ConfigReader reader(file, drives, problem, warnings, dosbox);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        if (!reader.read(first_of(text, end))) return false;
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return true;
}

namespace {

// What a file that is no configuration is, for the refusal.
const char* kind_name(FileKind kind) {
    switch (kind) {
        case FileKind::kFolder:
            return "a folder";
        case FileKind::kDevice:
            return "a character device";
        case FileKind::kFifo:
            return "a FIFO";
        case FileKind::kSocket:
            return "a socket";
        case FileKind::kBlockDevice:
            return "a block device";
        default:
            return "not a regular file";
    }
}

// The pieces of a file as they are read, taken apart into lines for a
// reader: a line cut by the end of a piece waits, in a buffer of its own,
// for the rest of it.
class Pieces {
public:
    Pieces(ConfigReader& reader, const char* buffer) : reader_(reader), buffer_(buffer) {}

    // Takes the count bytes the buffer holds; false to stop reading.
    bool take(size_t count) {
        size_ += count;
        if (size_ > kConfigSizeLimit) {
            too_large_ = true;
            return false;
        }
        std::string_view text(buffer_, count);
        for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
            const std::string_view line = first_of(text, end);
            text.remove_prefix(end + 1);
            if (!read(line)) return false;
        }
        cut_.add(text);
        return true;
    }

    // The line after the last '\n', where there is one.
    bool finish() { return cut_.size() == 0 || read({}); }

    [[nodiscard]] bool refused() const { return refused_; }
    [[nodiscard]] bool too_large() const { return too_large_; }

private:
    bool read(std::string_view line) {
        if (cut_.size() == 0) {
            refused_ = !reader_.read(line);
            return !refused_;
        }
        cut_.add(line);
        refused_ = !reader_.read({cut_.text(), cut_.size()});
        cut_.clear();
        return !refused_;
    }

    ConfigReader& reader_;
    const char* buffer_;
    Text cut_;  // the start of a line the pieces so far left unended
    size_t size_ = 0;
    bool refused_ = false;  // a line could not be applied
    bool too_large_ = false;
};

}  // namespace

namespace {

// Refuses file, whose path could not be put together: the system's error,
// or one too long for a host path where it gave none.
ConfigRead refuse_unnamed(const char* file, int error, Text& problem) {
    if (error == 0) error = host::error_for(Condition::kNameTooLong);
    problem.clear().add("cannot read ").add_path(file).add(": ").add_error(error);
    return ConfigRead::kRefused;
}

// What a read of a configuration file gives besides its drives: the
// file's identity, and where it is not there, the system's reason.
struct ReadFacts {
    FileIdentity identity;
    int missing = 0;
};

// Reads file, found at path, into drives, as read_dosbox_config does, but
// for a file that is not there: kMissing then leaves problem as it was,
// with the system's reason in facts.
ConfigRead read_config_at(const char* file, const char* path, DosboxDrives& drives, Text& problem,
                          const Warnings& warnings, Dosbox dosbox, ReadFacts& facts) {
    // Read in pieces that stay in the cache, whatever the file's size.
    static char piece[65536];
    FileKind kind = FileKind::kRegular;
    int error = 0;
    ConfigReader reader(file, drives, problem, warnings, dosbox);
    Pieces pieces(reader, piece);
    const auto take = [](void* context, size_t count) {
        return static_cast<Pieces*>(context)->take(count);
    };
    if (!host::read_file(path, piece, sizeof piece, take, &pieces, kind, facts.identity, error)) {
        facts.missing = error;
        if (kind == FileKind::kMissing) return ConfigRead::kMissing;
        problem.clear().add("cannot read ").add_path(file).add(": ");
        if (kind == FileKind::kRegular) {
            problem.add_error(error);
        } else {
            problem.add(kind_name(kind)).add(", not a DOSBox configuration file");
        }
        return ConfigRead::kRefused;
    }
    if (pieces.too_large()) {
        problem.clear().add("cannot read ").add_path(file);
        problem.add(": larger than a DOSBox configuration");
        return ConfigRead::kRefused;
    }
    return !pieces.refused() && pieces.finish() ? ConfigRead::kApplied : ConfigRead::kRefused;
}

// Reads file, a relative name, from the working folder as the shell's cd
// left it. Out of line: the absolute path's buffer is on the stack only
// for such a file.
[[gnu::noinline]] ConfigRead read_relative_config(const char* file, DosboxDrives& drives,
                                                  Text& problem, const Warnings& warnings,
                                                  Dosbox dosbox, ReadFacts& facts) {
    HostPath path;
    int error = 0;
    if (!host::absolute_path(file, true, path, error)) return refuse_unnamed(file, error, problem);
    return read_config_at(file, path, drives, problem, warnings, dosbox, facts);
}

// Reads file as read_config_at does, from its path as typed.
ConfigRead read_config(const char* file, DosboxDrives& drives, Text& problem,
                       const Warnings& warnings, Dosbox dosbox, ReadFacts& facts) {
    // An absolute path is read as it stands: making it absolute again would
    // only look its names' case up on disk, which reading does not need.
    if (host::root_length(file) == 0) {
        return read_relative_config(file, drives, problem, warnings, dosbox, facts);
    }
    if (std::strlen(file) >= kHostPathMax) return refuse_unnamed(file, 0, problem);
    return read_config_at(file, file, drives, problem, warnings, dosbox, facts);
}

}  // namespace

ConfigRead read_dosbox_config(const char* file, DosboxDrives& drives, Text& problem,
                              const Warnings& warnings, Dosbox dosbox, FileIdentity* identity) {
    ReadFacts facts;
    const ConfigRead read = read_config(file, drives, problem, warnings, dosbox, facts);
    if (read == ConfigRead::kMissing) {
        problem.clear().add("cannot read ").add_path(file).add(": ").add_error(facts.missing);
    }
    if (identity != nullptr) *identity = facts.identity;
    return read;
}

ConfigRead read_dosbox_config_if_there(const char* file, DosboxDrives& drives, Text& problem,
                                       const Warnings& warnings, Dosbox dosbox,
                                       FileIdentity* identity) {
    ReadFacts facts;
    const ConfigRead read = read_config(file, drives, problem, warnings, dosbox, facts);
    if (identity != nullptr) *identity = facts.identity;
    return read;
}

}  // namespace mklaunch

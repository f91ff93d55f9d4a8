#include "dosbox/dosbox_config.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "host/text.h"
#include "pathsplit/dos_limits.h"

namespace mklaunch {
namespace {

// The words of one batch line, as DOSBox's shell splits them: at blanks
// only (a tab is part of a word, so "mount<TAB>c" is no MOUNT), where a
// double quote begins or ends a stretch in which they are ordinary; the
// quotes themselves are dropped.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}

    // The next word into word; false at the end of the line.
    bool next(Text& word) {
        while (!rest_.empty() && is_blank(rest_.front())) rest_.remove_prefix(1);
        if (rest_.empty()) return false;
        word.clear();
        bool quoted = false;
        while (!rest_.empty() && (quoted || !is_blank(rest_.front()))) {
            if (rest_.front() == '"') {
                quoted = !quoted;
            } else {
                word.add(rest_.front());
            }
            rest_.remove_prefix(1);
        }
        if (word.size() >= kHostPathMax) too_long_ = true;
        return true;
    }

    // Whether a word was longer than a host path can be.
    [[nodiscard]] bool too_long() const { return too_long_; }

private:
    static bool is_blank(char c) { return c == ' '; }

    std::string_view rest_;
    bool too_long_ = false;
};

// The options of MOUNT and IMGMOUNT that take a value ("-t cdrom",
// "-label ART", "-size 512,63,16,142"); the others stand alone.
bool takes_value(const char* option) {
    constexpr const char* kWithValue[] = {"-t", "-label", "-freesize", "-size", "-usecd", "-fs"};
    return std::any_of(
        std::begin(kWithValue), std::end(kWithValue),
        [option](const char* with_value) { return same_ignoring_case(option, with_value); });
}

// A drive as MOUNT takes it: a letter, with or without its colon.
bool is_drive_word(const char* word) {
    return is_drive_letter(word[0]) && (word[1] == '\0' || (word[1] == ':' && word[2] == '\0'));
}

void warn(const Warnings& warnings, const MountSource& source, char letter, const char* what,
          const char* detail) {
    Text message;
    message.add("warning: ");
    add_source(message, source).add(": drive ").add(drive_letter_upper(letter));
    message.add(": ").add(what).add(detail);
    warnings.add(message);
}

// The words of one MOUNT or IMGMOUNT line after its command word: the drive
// and the folder or image, the drive -u unmounts, and whether its type
// (-t) is an overlay.
struct MountLine {
    Text positional[2];
    size_t positionals = 0;
    char unmount = '\0';
    bool overlay = false;
};

// Reads words into line. False when an option lacks its value.
bool read_mount_line(Words& words, MountLine& line) {
    Text word;
    while (words.next(word)) {
        if (word.text()[0] == '-') {
            const bool is_unmount = same_ignoring_case(word.text(), "-u");
            const bool is_type = same_ignoring_case(word.text(), "-t");
            if (!is_unmount && !takes_value(word.text())) continue;
            if (!words.next(word)) return false;
            if (is_unmount && is_drive_word(word.text())) line.unmount = word.text()[0];
            if (is_type) line.overlay = same_ignoring_case(word.text(), "overlay");
        } else if (line.positionals < 2) {
            line.positional[line.positionals++].add(word.text());
        }
    }
    return true;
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

// One MOUNT or IMGMOUNT line after its command word.
void apply_mount(Words& words, bool image, const MountSource& source, DosboxDrives& drives,
                 const Warnings& warnings, Dosbox dosbox) {
    MountLine line;
    if (!read_mount_line(words, line) || words.too_long()) return;
    if (line.unmount != '\0') {
        drives.unmount(line.unmount);
        return;
    }
    // Without a drive and a folder or image the line only lists or asks;
    // a drive given by number is a BIOS disk, which has no letter.
    if (line.positionals < 2 || !is_drive_word(line.positional[0].text())) return;
    const char letter = drive_letter_upper(line.positional[0].text()[0]);
    const char* dir = line.positional[1].text();
    const bool overlay = line.overlay;
    const DosboxDrives::Drive& existing = *drives.drive(letter);
    if (overlay && dosbox != Dosbox::k074) {
        // The newer builds then write the drive's new and changed files into
        // the overlay folder and show those copies over the folder's own.
        drives.mount_unusable(
            letter, existing.kind == DosboxDrives::Kind::kFolder ? existing.folder : dir, source,
            "it has an overlay, whose copies DOSBox shows over the folder's own "
            "files, so a script written in the folder could be hidden",
            true);
        return;
    }
    const bool taken = existing.kind == DosboxDrives::Kind::kFolder ||
                       existing.kind == DosboxDrives::Kind::kImage ||
                       (existing.kind == DosboxDrives::Kind::kUnusable && existing.in_dosbox);
    if (taken) {
        Text first;
        add_source(first.add(" (from "), existing.source).add("), which DOSBox keeps");
        warn(warnings, source, letter, "is already mounted", first.text());
        return;
    }
    if (letter == 'Z') {
        drives.mount_unusable(letter, dir, source,
                              "Z: is DOSBox's own drive, which MOUNT cannot change", false);
        return;
    }
    if (overlay) {
        drives.mount_unusable(letter, dir, source,
                              "DOSBox 0.74-3 has no overlays and mounts nothing for this line",
                              false);
        return;
    }
    if (image) {
        drives.mount_image(letter, source);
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
    // A folder that cannot be mounted leaves the drive unusable.
    drives.mount(letter, dir, source);
}

// Whether command, the first word of a line, is the program named: as
// typed at the prompt, with its extension, or from DOSBox's own drive
// ("z:\mount.com").
bool names_program(std::string_view command, std::string_view program) {
    if (same_ignoring_case(first_of(command, 3), "z:\\")) command.remove_prefix(3);
    return same_ignoring_case(command, program) ||
           (same_ignoring_case(first_of(command, program.size()), program) &&
            same_ignoring_case(after(command, program.size()), ".com"));
}

// One line of the [autoexec] section. False, with the reason in problem,
// for a MOUNT or IMGMOUNT line with a word too long to hold whole.
bool apply_line(std::string_view line, const MountSource& source, DosboxDrives& drives,
                const Warnings& warnings, Dosbox dosbox, Text& problem) {
    if (!line.empty() && line.front() == '@') line.remove_prefix(1);
    Words words(line);
    Text command;
    if (!words.next(command)) return true;
    const bool mount = names_program(command.text(), "mount");
    const bool image = names_program(command.text(), "imgmount");
    if (mount || image) apply_mount(words, image, source, drives, warnings, dosbox);
    if (!words.too_long()) return true;
    add_source(problem.clear(), source).add(": a word of this ");
    problem.add_escaped({command.text(), command.size()});
    problem.add(" line is longer than a host path can be");
    return false;
}

std::string_view trimmed(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return first_of(after(line, first), line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool apply_dosbox_config(std::string_view text, const char* file, DosboxDrives& drives,
                         Text& problem, const Warnings& warnings, Dosbox dosbox) {
    MountSource source{file, 0};
    bool in_autoexec = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(first_of(text, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++source.line;
        // DOSBox skips comments, and a '[' starts the next section: a
        // header needs its ']'. A byte order mark before a header makes it
        // no header, so that its section's lines go with the one before.
        if (line.empty() || line.front() == '#' || line.front() == '%') continue;
        const size_t close = line.find(']');
        if (line.front() == '[' && close != std::string_view::npos) {
            const std::string_view name = first_of(after(line, 1), close - 1);
            in_autoexec = same_ignoring_case(name, "autoexec");
            continue;
        }
        const std::string_view after_mark = after(line, 3);
        if (first_of(line, 3) == "\xEF\xBB\xBF" &&
            same_ignoring_case(first_of(after_mark, 10), "[autoexec]")) {
            Text warning;
            add_source(warning.add("warning: "), source);
            warning.add(": a byte order mark (BOM) before [autoexec] hides the section from ");
            warning.add("DOSBox, which mounts none of its drives; save the file without one");
            warnings.add(warning);
            in_autoexec = false;
            continue;
        }
        if (in_autoexec && !apply_line(line, source, drives, warnings, dosbox, problem))
            return false;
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

}  // namespace

ConfigRead read_dosbox_config(const char* file, DosboxDrives& drives, Text& problem,
                              const Warnings& warnings, Dosbox dosbox) {
    // One byte more tells a file of exactly the limit from a longer one.
    static char text[kConfigSizeLimit + 1];
    static HostPath path;
    size_t size = 0;
    FileKind kind = FileKind::kRegular;
    int error = 0;
    const bool named = host::absolute_path(file, true, path, error);
    if (!named && error == 0) error = host::error_for(Condition::kNameTooLong);
    if (!named || !host::read_file(path, text, sizeof text, size, kind, error)) {
        problem.clear().add("cannot read ").add_escaped(file).add(": ");
        if (kind == FileKind::kMissing || kind == FileKind::kRegular) {
            problem.add_error(error);
        } else {
            problem.add(kind_name(kind)).add(", not a DOSBox configuration file");
        }
        return kind == FileKind::kMissing ? ConfigRead::kMissing : ConfigRead::kRefused;
    }
    if (size > kConfigSizeLimit) {
        problem.clear().add("cannot read ").add_escaped(file);
        problem.add(": larger than a DOSBox configuration");
        return ConfigRead::kRefused;
    }
    return apply_dosbox_config(std::string_view(text, size), file, drives, problem, warnings,
                               dosbox)
               ? ConfigRead::kApplied
               : ConfigRead::kRefused;
}

}  // namespace mklaunch

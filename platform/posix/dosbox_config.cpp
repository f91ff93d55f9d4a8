#include "platform/posix/dosbox_config.h"

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

#include "platform/posix/text_view.h"

namespace mklaunch {
namespace {

// The words of one batch line, as DOSBox's shell splits them: at blanks
// and tabs, where a double quote begins or ends a stretch in which they
// are ordinary; the quotes themselves are dropped.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}

    // The next word into word; false at the end of the line.
    bool next(Message& word) {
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
        return true;
    }

private:
    static bool is_blank(char c) { return c == ' ' || c == '\t'; }

    std::string_view rest_;
};

bool same_word(const char* word, const char* wanted) {
    return strcasecmp(word, wanted) == 0;
}

// The options of MOUNT and IMGMOUNT that take a value ("-t cdrom",
// "-label ART", "-size 512,63,16,142"); the others stand alone.
bool takes_value(const char* option) {
    constexpr const char* kWithValue[] = {"-t", "-label", "-freesize", "-size", "-usecd", "-fs"};
    return std::any_of(std::begin(kWithValue), std::end(kWithValue),
                       [option](const char* with_value) { return same_word(option, with_value); });
}

// A drive as MOUNT takes it: a letter, with or without its colon.
bool is_drive_word(const char* word) {
    return is_drive_letter(word[0]) && (word[1] == '\0' || (word[1] == ':' && word[2] == '\0'));
}

void warn(const MountSource& source, const char* what, const char* detail) {
    Message message;
    message.add("warning: ");
    add_source(message, source).add(": ").add(what).add(detail);
    message.say();
}

// One MOUNT or IMGMOUNT line after its command word.
void apply_mount(Words& words, bool image, const MountSource& source, DosboxDrives& drives) {
    Message word;
    Message positional[2];
    size_t positionals = 0;
    char unmount = '\0';
    while (words.next(word)) {
        if (word.text()[0] == '-') {
            const bool is_unmount = same_word(word.text(), "-u");
            if (!is_unmount && !takes_value(word.text())) continue;
            if (!words.next(word)) return;
            if (is_unmount && is_drive_word(word.text())) unmount = word.text()[0];
        } else if (positionals < 2) {
            positional[positionals++].add(word.text());
        }
    }
    if (unmount != '\0') {
        drives.unmount(unmount);
        return;
    }
    // Without a drive and a folder or image the line only lists or asks;
    // a drive given by number is a BIOS disk, which has no letter.
    if (positionals < 2 || !is_drive_word(positional[0].text())) return;
    const char letter = positional[0].text()[0];
    const DosboxDrives::Drive& existing = *drives.drive(letter);
    if (existing.kind != DosboxDrives::Kind::kNone) {
        Message first;
        add_source(first.add(" (from "), existing.source).add("), which DOSBox keeps");
        warn(source, "the drive is already mounted", first.text());
        return;
    }
    if (image) {
        drives.mount_image(letter, source);
        return;
    }
    const char* dir = positional[1].text();
    if (dir[0] != '/' && dir[0] != '~') {
        drives.mount_relative(letter, dir, source);
        return;
    }
    Message problem;
    if (!drives.mount(letter, dir, source, problem)) {
        warn(source, problem.text(), "; DOSBox leaves it unmounted");
    }
}

// One line of the [autoexec] section.
void apply_line(std::string_view line, const MountSource& source, DosboxDrives& drives) {
    if (!line.empty() && line.front() == '@') line.remove_prefix(1);
    Words words(line);
    Message command;
    if (!words.next(command)) return;
    const bool mount = same_word(command.text(), "mount");
    const bool image = same_word(command.text(), "imgmount");
    if (mount || image) apply_mount(words, image, source, drives);
}

std::string_view trimmed(std::string_view line) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = line.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return first_of(after(line, first), line.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

void apply_dosbox_config(std::string_view text, const char* file, DosboxDrives& drives) {
    MountSource source{file, 0};
    bool in_autoexec = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trimmed(first_of(text, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++source.line;
        // DOSBox skips comments, and a '[' starts the next section.
        if (line.empty() || line.front() == '#' || line.front() == '%') continue;
        if (line.front() == '[') {
            const std::string_view name = first_of(after(line, 1), line.find(']') - 1);
            in_autoexec = name.size() == 8 && strncasecmp(name.data(), "autoexec", 8) == 0;
            continue;
        }
        if (in_autoexec) apply_line(line, source, drives);
    }
}

bool read_dosbox_config(const char* file, DosboxDrives& drives, Message& problem) {
    // DOSBox's own files are a few kilobytes; this is room to spare.
    static char text[1 << 20];
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): open takes its flags that way
    const int fd = open(file, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        problem.clear().add("cannot read ").add(file).add(": ").add(std::strerror(errno));
        return false;
    }
    size_t size = 0;
    ssize_t got = 0;
    while (size < sizeof text && (got = read(fd, text + size, sizeof text - size)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        size += static_cast<size_t>(got);
    }
    const int error = got < 0 ? errno : 0;
    close(fd);
    if (error != 0 || size == sizeof text) {
        problem.clear().add("cannot read ").add(file).add(": ");
        problem.add(error != 0 ? std::strerror(error) : "larger than a DOSBox configuration");
        return false;
    }
    apply_dosbox_config(std::string_view(text, size), file, drives);
    return true;
}

}  // namespace mklaunch

#include "launcher/script.h"

namespace mklaunch {
namespace {

// Writes pattern into out with each placeholder, a '%' and one letter,
// replaced whole by the next of values (a "%c" is given one character).
// Each '%' of a value is doubled, the batch file's escape for it. Returns
// false, at once, when a value holds a byte that would change what its
// line does.
bool fill(Script& out, const char* pattern, const char* const* values) {
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        ++p;
        for (const char* v = *values++; *v != '\0'; ++v) {
            if (changes_batch_line(*v)) return false;
            if (*v == '%') out.put('%');
            out.put(*v);
        }
    }
    return true;
}

// Whether the drive and the directory name a place that every DOS's
// command processor changes to. A drive must be a letter: DR-DOS asks
// "(Y/N)?" before a batch line that starts with '?', and ';', ':' and '@'
// start comments, labels and silenced lines. A directory that starts with
// two separators is a network share ("\\SERVER\SHARE") to cd, which sees
// no drive, and no DOS cd changes to one.
// Inlined: as a call it costs MKLAUNCH.COM more bytes than its test.
[[gnu::always_inline]] inline bool is_local_place(char drive, const char* dir) {
    if (drive != '\0' && !is_drive_letter(drive)) return false;
    return dir[0] != '\\' || dir[1] != '\\';
}

constexpr size_t count_placeholders(const char* pattern) {
    size_t count = 0;
    for (; *pattern != '\0'; ++pattern) count += *pattern == '%' ? 1 : 0;
    return count;
}

}  // namespace

bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir) {
    // Line 4 is read by the command processor, which may take a '/' for a
    // switch, so every separator is written as '\'.
    char target_dir[sizeof target.dir];
    size_t length = 0;
    for (; target.dir[length] != '\0'; ++length) {
        const char c = target.dir[length];
        target_dir[length] = c == '/' ? '\\' : c;
    }
    target_dir[length] = '\0';
    if (!is_local_place(target.drive[0], target_dir)) return false;

    // The directory's last character, normally its trailing separator, is
    // dropped, and so is every separator then left at its end, which
    // DR-DOS's cd refuses. The root keeps its one separator, as "cd" alone
    // would not change directory.
    size_t end = length > 0 ? length - 1 : 0;
    while (end > 0 && target_dir[end - 1] == '\\') --end;
    if (end == 0 && target_dir[0] == '\\') end = 1;
    target_dir[end] = '\0';

    const char drive[] = {drive_letter, '\0'};
    const char* const values[] = {target.drive, target_dir, target.name,
                                  target.ext,   drive,      current_dir};
    static_assert(sizeof values / sizeof values[0] == count_placeholders(kScriptTemplate),
                  "one value for each placeholder");
    const bool valid = fill(script, kScriptTemplate, values);
    // "cd -" means "back to the previous directory" to 4DOS and FreeCOM.
    const bool is_dash = target_dir[0] == '-' && target_dir[1] == '\0';
    return valid && !is_dash;
}

}  // namespace mklaunch

#include "launcher/script.h"

namespace mklaunch {
namespace {

using Reason = ScriptRefusal::Reason;

// Where the checks put their reasons: nowhere, for a caller that names
// none, so that its code is that of the checks alone.
struct NoReasons {
    static void refuse(Reason /*reason*/, ScriptValue /*value*/ = {}, size_t /*at*/ = 0) {}
};

struct Reasons {
    ScriptRefusal& refusal;
    void refuse(Reason reason, ScriptValue value = {}, size_t at = 0) {
        refusal = {reason, value, at};
    }
};

// Writes pattern into out with each placeholder, a '%' and one letter,
// replaced whole by the next of values (a "%c" is given one character).
// Each '%' of a value is doubled, the batch file's escape for it. Returns
// false, at once, when a value holds a byte that would change what its
// line does.
template <typename Why>
bool fill(Script& out, const char* pattern, const char* const* values, Why& why) {
    const char* const* const first = values;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (*p != '%') {
            out.put(*p);
            continue;
        }
        ++p;
        const char* const value = *values++;
        for (const char* v = value; *v != '\0'; ++v) {
            if (changes_batch_line(*v)) {
                why.refuse(Reason::kChangesLine, static_cast<ScriptValue>(values - first - 1),
                           static_cast<size_t>(v - value));
                return false;
            }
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
template <typename Why>
[[gnu::always_inline]] inline bool is_local_place(char drive, const char* dir, Why& why) {
    if (drive != '\0' && !is_drive_letter(drive)) {
        why.refuse(Reason::kNotADriveLetter);
        return false;
    }
    const bool local = dir[0] != '\\' || dir[1] != '\\';
    if (!local) why.refuse(Reason::kNetworkName);
    return local;
}

constexpr size_t count_placeholders(const char* pattern) {
    size_t count = 0;
    for (; *pattern != '\0'; ++pattern) count += *pattern == '%' ? 1 : 0;
    return count;
}

template <typename Why>
bool compose(Script& script, const PathParts& target, char drive_letter, const char* current_dir,
             Why& why) {
    // Line 4 is read by the command processor, which may take a '/' for a
    // switch, so every separator is written as '\'.
    char target_dir[sizeof target.dir];
    size_t length = 0;
    for (; target.dir[length] != '\0'; ++length) {
        const char c = target.dir[length];
        target_dir[length] = c == '/' ? '\\' : c;
    }
    target_dir[length] = '\0';
    if (!is_local_place(target.drive[0], target_dir, why)) return false;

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
    const bool valid = fill(script, kScriptTemplate, values, why);
    // "cd -" means "back to the previous directory" to 4DOS and FreeCOM.
    const bool is_dash = target_dir[0] == '-' && target_dir[1] == '\0';
    if (valid && is_dash) why.refuse(Reason::kDashFolder);
    return valid && !is_dash;
}

}  // namespace

bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir) {
    NoReasons why;
    return compose(script, target, drive_letter, current_dir, why);
}

bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir, ScriptRefusal& refusal) {
    Reasons why{refusal};
    return compose(script, target, drive_letter, current_dir, why);
}

}  // namespace mklaunch

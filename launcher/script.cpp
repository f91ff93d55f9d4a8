#include "launcher/script.h"

namespace mklaunch {
namespace {

// Bytes that make a batch line do something else in one command processor
// or another: redirection and pipes; '^' (4DOS's command separator) and
// the back-quote (its quote); blanks and tabs, which end the word that cd
// or the viewer takes; and the other control characters. No one spelling
// of any of them works in every command processor.
bool changes_batch_line(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || c == '<' || c == '>' || c == '|' || c == '^' || c == '`';
}

// Writes pattern into out with its placeholders filled from values, in
// turn; a placeholder past the last value stays empty. Each '%' of a value
// is doubled, the batch file's escape for it. Returns false when a value
// holds a byte that would change what its line does.
bool fill(TextStream& out, const char* pattern, const char* const* values, size_t count) {
    bool valid = true;
    for (const char* p = pattern; *p != '\0'; ++p) {
        if (p[0] != '%' || (p[1] != 's' && p[1] != 'c')) {
            out.put(*p);
            continue;
        }
        const bool first_character_only = *++p == 'c';
        const char* value = count > 0 ? *values : "";
        if (count > 0) {
            ++values;
            --count;
        }
        for (const char* v = value; *v != '\0'; ++v) {
            if (changes_batch_line(*v)) valid = false;
            if (*v == '%') out.put('%');
            out.put(*v);
            if (first_character_only) break;
        }
    }
    return valid;
}

}  // namespace

bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir) {
    // Line 4 is read by the command processor, which may take a '/' for a
    // switch, so every separator is written as '\'. The directory's last
    // character, normally its trailing separator, is dropped; the root keeps
    // its one separator, as "cd" alone would not change directory.
    char target_dir[sizeof target.dir];
    size_t dir_length = 0;
    for (; target.dir[dir_length] != '\0'; ++dir_length) {
        const char c = target.dir[dir_length];
        target_dir[dir_length] = c == '/' ? '\\' : c;
    }
    const bool is_root = dir_length == 1 && target_dir[0] == '\\';
    target_dir[dir_length > 0 && !is_root ? dir_length - 1 : dir_length] = '\0';

    const char drive[] = {drive_letter, '\0'};
    const char* const values[] = {target.drive, target_dir, target.name,
                                  target.ext,   drive,      current_dir};
    script.clear();
    const bool valid = fill(script, kScriptTemplate, values, sizeof values / sizeof values[0]);
    // "cd -" means "back to the previous directory" to 4DOS.
    const bool is_dash = target_dir[0] == '-' && target_dir[1] == '\0';
    return valid && !is_dash;
}

}  // namespace mklaunch

#include "launcher/script.h"

namespace mklaunch {
namespace {

// Bytes that redirect, pipe or break a batch line. None of them can be
// part of a DOS file or directory name.
bool changes_batch_line(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return c == '<' || c == '>' || c == '|' || (byte < 0x20 && c != '\t');
}

class LineWriter {
public:
    explicit LineWriter(Script& script) : script_(script) {}

    // Writes one line from a template, then its line end. "%s" stands for
    // the next value, "%c" for the first character of the next value.
    void line(const char* pattern, const char* first = nullptr, const char* second = nullptr) {
        const char* values[] = {first, second};
        unsigned next = 0;
        for (const char* p = pattern; *p != '\0'; ++p) {
            if (p[0] == '%' && (p[1] == 's' || p[1] == 'c') && next < 2) {
                const char* value = values[next++];
                if (value == nullptr) value = "";
                put_value(value, p[1] == 'c');
                ++p;
            } else {
                script_.put(*p);
            }
        }
        script_.put('\n');
    }

    [[nodiscard]] bool valid() const { return valid_; }

private:
    void put_value(const char* value, bool first_character_only) {
        for (const char* v = value; *v != '\0'; ++v) {
            if (changes_batch_line(*v)) valid_ = false;
            if (*v == '%') script_.put('%');
            script_.put(*v);
            if (first_character_only) break;
        }
    }

    Script& script_;
    bool valid_ = true;
};

}  // namespace

bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir) {
    // Line 4 drops the directory's last character, normally its separator.
    char target_dir[sizeof target.dir];
    size_t dir_length = 0;
    while (target.dir[dir_length] != '\0') {
        target_dir[dir_length] = target.dir[dir_length];
        ++dir_length;
    }
    target_dir[dir_length > 0 ? dir_length - 1 : 0] = '\0';

    const char drive[] = {drive_letter, '\0'};

    script.clear();
    LineWriter out(script);
    out.line("echo off");
    out.line("cls");
    out.line("%s", target.drive);
    out.line("cd %s", target_dir);
    out.line("korvid %s%s", target.name, target.ext);
    out.line("%c:", drive);
    out.line("cd \\%s", current_dir);
    return out.valid();
}

}  // namespace mklaunch

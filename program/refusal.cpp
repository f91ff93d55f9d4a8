#include "program/refusal.h"

#include <algorithm>
#include <string_view>

#include "host/text.h"
#include "launcher/script.h"
#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

// The character as the user would name it.
void add_character(Message& message, char c) {
    constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
        message.add("a blank");
    } else if (byte < ' ' || byte == 0x7f) {
        message.add("the control character 0x").add(kHex[byte >> 4]).add(kHex[byte & 0xf]);
    } else {
        message.add('\'').add(c).add('\'');
    }
}

// Names the first character of text that would change a batch line, with
// the name around it; false when it has none.
bool explain_character(std::string_view text, const char* where, Message& message) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (!changes_batch_line(text[i])) continue;
        size_t start = i;
        while (start > 0 && !is_path_separator(text[start - 1])) --start;
        size_t end = i;
        while (end < text.size() && !is_path_separator(text[end])) ++end;
        message.clear();
        add_character(message, text[i]);
        message.add(" in '").add(text.data() + start, end - start).add('\'').add(where);
        message.add(" would change what a batch line does");
        return true;
    }
    return false;
}

}  // namespace

void explain_refusal(const char* target, const char* current_dir, Message& message) {
    const std::string_view text =
        first_of(without_leading_blanks(target != nullptr ? target : ""), kSplitPathLimit);
    if (explain_character(text, "", message)) return;
    if (explain_character(current_dir, " (the working directory)", message)) return;

    const PathParts parts = split_path(target);
    std::string_view dir(parts.dir);
    if (parts.drive[0] != '\0' && !is_drive_letter(parts.drive[0])) {
        message.clear().add('\'').add(parts.drive).add("' is not a drive letter");
    } else if (dir.size() >= 2 && is_path_separator(dir[0]) && is_path_separator(dir[1])) {
        message.clear().add('\'').add(parts.dir).add("' is a network name, which cd cannot enter");
    } else {
        while (!dir.empty() && is_path_separator(dir.back())) dir.remove_suffix(1);
        if (dir == "-") {
            message.clear().add("a folder named '-' would make cd go back to the last one");
        } else {
            message.clear()
                .add("the path or the working directory would change what a batch ")
                .add("line does");
        }
    }
}

}  // namespace mklaunch

/*
 * Turns a refused script into words for the user. The refusal is found by composing the script
 * again from the same target, drive and directory, which fills in a reason and, for an offending
 * character, the value it lies in and its offset there. That offset is then mapped back onto the
 * text it counts from, so the message can quote both the character and the whole name around it.
 */
#include "program/refusal.h"

#include <cstring>
#include <string_view>

#include "host/text.h"
#include "launcher/script.h"
#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

// The character as the user would name it.
void add_character(Text& message, char c) {
    constexpr char kHex[] = "0123456789ABCDEF";
    // Where char is signed, a byte above 0x7F would be negative, pass for a control character and
    // index kHex out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == ' ') {
        message.add("a blank");
    } else if (byte < ' ' || byte == 0x7f) {
        // The high four bits give the first digit and the low four the second: 27 is 1 and 11,
        // shown as 0x1B.
        message.add("the control character 0x").add(kHex[byte >> 4]).add(kHex[byte & 0xf]);
    } else {
        message.add_quoted({&c, 1});
    }
}

// The name of text, between separators, that holds the byte at at.
std::string_view name_around(std::string_view text, size_t at) {
    // With "ART\LO%GO\X" and at 6, start stops at 4 and end at 9, giving "LO%GO".
    size_t start = at;
    while (start > 0 && !is_path_separator(text[start - 1])) --start;
    size_t end = at;
    while (end < text.size() && !is_path_separator(text[end])) ++end;
    return {text.data() + start, end - start};
}

// The character the check stopped at, with the name around it: the file
// name and extension together, or the folder of a directory.
void explain_character(const ScriptRefusal& refusal, const PathParts& parts,
                       const char* current_dir, Text& message) {
    std::string_view text;
    size_t at = refusal.at;
    const char* where = "";
    switch (refusal.value) {
        case ScriptValue::kDrive:
        case ScriptValue::kCurrentDrive:
            text = parts.drive;
            break;
        case ScriptValue::kDir:
            text = parts.dir;
            break;
        case ScriptValue::kName:
        case ScriptValue::kExt: {
            // Static because text still points into it after this block ends. The two array sizes
            // together leave room for the longest name and extension.
            static char file_name[sizeof parts.name + sizeof parts.ext];
            const size_t name = std::strlen(parts.name);
            const size_t ext = std::strlen(parts.ext);
            std::memcpy(file_name, parts.name, name);
            std::memcpy(file_name + name, parts.ext, ext);
            text = std::string_view(file_name, name + ext);
            // The offset counts from the start of the extension: after a name of 4 characters, 2
            // becomes 6.
            if (refusal.value == ScriptValue::kExt) at += name;
            break;
        }
        case ScriptValue::kCurrentDir:
            text = current_dir;
            where = " (the working directory)";
            break;
    }
    message.clear();
    add_character(message, text[at]);
    const std::string_view name = name_around(text, at);
    message.add(" in ").add_quoted(name).add(where);
    message.add(" would change what a batch line does");
}

}  // namespace

void explain_refusal(const char* target, char drive_letter, const char* current_dir,
                     Text& message) {
    // Both keep their contents between calls, so parts is assigned afresh and script cleared
    // before composing.
    static PathParts parts;
    static Script script;
    parts = split_path(target);
    ScriptRefusal refusal;
    script.clear();
    compose_script(script, parts, drive_letter, current_dir, refusal);
    switch (refusal.reason) {
        case ScriptRefusal::Reason::kChangesLine:
            explain_character(refusal, parts, current_dir, message);
            break;
        case ScriptRefusal::Reason::kNotADriveLetter:
            message.clear().add_quoted(parts.drive).add(" is not a drive letter");
            break;
        case ScriptRefusal::Reason::kNetworkName:
            message.clear().add_quoted(parts.dir).add(" is a network name, which cd cannot enter");
            break;
        case ScriptRefusal::Reason::kDashFolder:
            message.clear().add("a folder named '-' would make cd go back to the last one");
            break;
        // The message keeps whatever it held, as nothing clears it here.
        case ScriptRefusal::Reason::kNone:
            // Not refused: the run reports a refusal only where the check made one.
            break;
    }
}

}  // namespace mklaunch

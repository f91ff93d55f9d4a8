// The launcher script: seven batch lines that run the viewer on the target
// in its own drive and directory, then go back to where the run started.
#ifndef MKLAUNCH_LAUNCHER_SCRIPT_H
#define MKLAUNCH_LAUNCHER_SCRIPT_H

#include <stddef.h>

#include "launcher/text_buffer.h"
#include "pathsplit/dos_limits.h"
#include "pathsplit/path_split.h"

namespace mklaunch {

// Room for the current directory: 80 characters and the NUL.
constexpr size_t kCurrentDirCapacity = 81;

// The script, one template per line, each ended by CR LF as a DOS text
// file's lines are: "%s" takes the next value, "%c" the next
// one-character value.
constexpr char kScriptTemplate[] =
    "echo off\r\n"
    "cls\r\n"
    "%s\r\n"           // the target's drive
    "cd %s\r\n"        // its directory, '\' separated, no '\' at the end but the root's
    "korvid %s%s\r\n"  // its name and extension
    "%c:\r\n"          // the current drive
    "cd \\%s\r\n";     // the current directory

// The longest script: the template with every byte of every value doubled.
constexpr size_t kScriptCapacity =
    sizeof kScriptTemplate +
    2 * (sizeof PathParts::drive + sizeof PathParts::dir + sizeof PathParts::name +
         sizeof PathParts::ext + 1 + kCurrentDirCapacity);

using Script = TextBuffer<kScriptCapacity>;

// The printable bytes that would make a batch line do something else in
// one command processor or another: redirection and pipes; '&' (NT's
// cmd's command separator); '^' (4DOS's command separator) and the
// back-quote (its quote).
constexpr char kLineChangingBytes[] = "<>|&^`";

// Whether a byte would make a batch line do something else: one of those,
// a blank or a tab (which end the word that cd or the viewer takes), or
// another control character. No one spelling of any of them works in every
// command processor. The list is searched rather than each byte tested in
// turn, which makes MKLAUNCH.COM smaller.
constexpr bool changes_batch_line(char c) {
    if (static_cast<unsigned char>(c) <= ' ') return true;
    for (const char* b = kLineChangingBytes; *b != '\0'; ++b) {
        if (*b == c) return true;
    }
    return false;
}

// Writes the seven lines for target into script, which must be empty
// (cleared, or zeroed as one in static storage is). drive_letter and
// current_dir (at most kCurrentDirCapacity - 1 characters) are where the
// script returns to. Each '%' of a substituted value is doubled so that the
// command processor passes it on. Returns false, with script unusable, when
// a value holds a byte that would change what its line does ('<', '>', '|',
// '&', '^', '`', a blank or a control character), when the drive is not a
// letter, when the directory names a network share (it starts with two
// separators), or when line 4 would be "cd -".
bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir);

// The script's values, in the template's order.
enum class ScriptValue { kDrive, kDir, kName, kExt, kCurrentDrive, kCurrentDir };

// Why compose_script refused a script, for a caller that tells the user.
struct ScriptRefusal {
    enum class Reason {
        kNone,
        kChangesLine,      // the byte at `at` of `value` would change its line
        kNotADriveLetter,  // the target's drive
        kNetworkName,      // the target's directory
        kDashFolder,       // the target's directory is "-"
    };
    Reason reason = Reason::kNone;
    ScriptValue value = ScriptValue::kDrive;
    size_t at = 0;
};

// compose_script, which on a refusal also says why in refusal. The
// checks are the same code: the DOS program, which names no reason, links
// the one above alone.
bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir, ScriptRefusal& refusal);

}  // namespace mklaunch

#endif

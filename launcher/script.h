// The launcher script: seven batch lines that run the viewer on the target
// in its own drive and directory, then go back to where the run started.
#ifndef MKLAUNCH_LAUNCHER_SCRIPT_H
#define MKLAUNCH_LAUNCHER_SCRIPT_H

#include <stddef.h>

#include "launcher/text_buffer.h"
#include "pathsplit/path_split.h"

namespace mklaunch {

// Room for the current directory: 80 characters and the NUL.
constexpr size_t kCurrentDirCapacity = 81;

// The longest script: every substituted byte doubled, each line with CR LF.
constexpr size_t kScriptCapacity =
    sizeof "echo off\r\n" + sizeof "cls\r\n" + (sizeof PathParts::drive * 2 + 2) +
    (sizeof "cd " + sizeof PathParts::dir * 2 + 2) +
    (sizeof "korvid " + (sizeof PathParts::name + sizeof PathParts::ext) * 2 + 2) +
    (sizeof "%c:\r\n" + 2) + (sizeof "cd \\" + kCurrentDirCapacity * 2 + 2);

using Script = TextBuffer<kScriptCapacity>;

// Writes the seven lines for target into script. drive_letter and
// current_dir (at most kCurrentDirCapacity - 1 characters) are where the
// script returns to. Each '%' of a substituted value is doubled so that the
// command processor passes it on. Returns false, with script unusable, when
// a value holds a byte that would change what its line does: '<', '>', '|'
// or a control character other than tab.
bool compose_script(Script& script, const PathParts& target, char drive_letter,
                    const char* current_dir);

}  // namespace mklaunch

#endif

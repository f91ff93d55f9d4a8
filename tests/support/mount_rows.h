// How DOSBox 0.74-3 reads the MOUNT lines of a configuration, row by row:
// each row is read by the program (tests/dosbox_config_test.cpp) and by
// DOSBox itself (tests/dos/dosbox_reading_test.cpp), and both must mount
// the same folders as the same drives.
#ifndef MKLAUNCH_TESTS_SUPPORT_MOUNT_ROWS_H
#define MKLAUNCH_TESTS_SUPPORT_MOUNT_ROWS_H

#include <string>
#include <vector>

namespace mklaunch::testing {

struct MountRow {
    const char* what;
    // The configuration, with {A}, {B} and {S} for three folders that hold
    // a file of their own ({S} with a blank in its name), {MISSING} for one
    // that is not there, and ~ for the home folder that holds them.
    const char* text;
    // The drives that end up with a folder: "C=A D=B", in letter order.
    const char* drives;
};

inline const std::vector<MountRow>& mount_rows() {
    static const std::vector<MountRow> rows = {
        {"a plain line", "[autoexec]\nmount c {A}\n", "C=A"},
        {"any case, a colon and '@'", "[AUTOEXEC]\nMOUNT C: {A}\n@Mount d {B}\n", "C=A D=B"},
        {"a quoted folder with a blank", "[autoexec]\nmount c \"{S}\"\n", "C=S"},
        {"the home folder", "[autoexec]\nmount c ~/A\n", "C=A"},
        {"blanks around the line and CR LF", "[autoexec]\r\n   mount c  {A}  \r\n", "C=A"},
        {"a tab before the line", "[autoexec]\n\tmount c {A}\n", "C=A"},
        {"tabs between the words", "[autoexec]\nmount\tc\t{A}\n", ""},
        {"a tab before the folder", "[autoexec]\nmount c\t{A}\n", ""},
        {"the program by its file name", "[autoexec]\nmount.com c {A}\n", "C=A"},
        {"the program on Z:", "[autoexec]\nz:\\mount c {A}\nZ:\\MOUNT.COM d {B}\n", "C=A D=B"},
        {"options after and before",
         "[autoexec]\nmount d {B} -t cdrom -label ART\nmount -t dir e {A}\n", "D=B E=A"},
        {"an overlay, which 0.74-3 does not have", "[autoexec]\nmount c {A} -t overlay\n", ""},
        {"comments and other commands",
         "[autoexec]\n# mount c {A}\n%mount d {A}\nrem mount e {A}\necho mount f {A}\n", ""},
        {"unmounting", "[autoexec]\nmount c {A}\nmount -u c\nmount d {B}\n", "D=B"},
        {"the first MOUNT of a drive is kept", "[autoexec]\nmount c {A}\nmount c {B}\n", "C=A"},
        {"a folder that is not there mounts nothing",
         "[autoexec]\nmount c {MISSING}\nmount c {A}\n", "C=A"},
        {"$HOME is not expanded", "[autoexec]\nmount c $HOME/A\n", ""},
        {"Z: is DOSBox's own", "[autoexec]\nmount z {A}\n", ""},
        {"no [autoexec] section", "[sdl]\nmount c {A}\n", ""},
        {"the next section ends it", "[autoexec]\n[cpu]\nmount c {A}\n", ""},
        {"a header needs its ']'", "[autoexec\nmount c {A}\n", ""},
        {"a byte order mark before [autoexec] hides it", "\xEF\xBB\xBF[autoexec]\nmount c {A}\n",
         ""},
        {"a byte order mark before another section does no harm",
         "\xEF\xBB\xBF[sdl]\nfullscreen=false\n[autoexec]\nmount c {A}\n", "C=A"},
    };
    return rows;
}

// text with each placeholder replaced: {A}, {B}, {S} and {MISSING} by the
// folders of those names in home, so that "~/A" is {A}.
inline std::string filled_in(std::string text, const std::string& home) {
    for (const char* name : {"A", "B", "S", "MISSING"}) {
        const std::string placeholder = std::string("{") + name + "}";
        const std::string folder = home + "/" + (std::string(name) == "S" ? "S S" : name);
        for (size_t at = 0; (at = text.find(placeholder, at)) != std::string::npos;
             at += folder.size()) {
            text.replace(at, placeholder.size(), folder);
        }
    }
    return text;
}

}  // namespace mklaunch::testing

#endif

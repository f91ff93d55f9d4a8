// How each DOSBox reads the MOUNT lines of a configuration, row by row:
// each row is read by the program with each build's rules
// (tests/dosbox_config_test.cpp), and by DOSBox 0.74-3 and DOSBox-X
// themselves (tests/dos/dosbox_reading_test.cpp), which must mount the
// same folders as the same drives.
#ifndef MKLAUNCH_TESTS_SUPPORT_MOUNT_ROWS_H
#define MKLAUNCH_TESTS_SUPPORT_MOUNT_ROWS_H

#include <string>
#include <vector>

namespace mklaunch::testing {

// The drives that end up with a folder: "C=A D=B", in letter order.
struct MountRow {
    const char* what;
    // The configuration, with {A}, {B} and {S} for three folders that hold
    // a file of their own ({S} with a blank in its name), {MISSING} for one
    // that is not there, and ~ for the home folder that holds them.
    const char* text;
    // What DOSBox 0.74-3 mounts: Debian's dosbox runs every row.
    const char* drives;
    // What DOSBox-X mounts, where it differs: its WebAssembly build (the
    // npm package emulators 8.4.2) runs every row.
    const char* x = nullptr;
    // What DOSBox Staging mounts, where a run of a build of its 0.82.2
    // source showed it (the notes on DOSBox): it is not run here, and a row
    // without it is not checked for Staging.
    const char* staging = nullptr;
    // What the program reads where it does not follow a line that DOSBox
    // follows, and so keeps the drive from use ("D=?"): for every build, and
    // for DOSBox-X.
    const char* program = nullptr;
    const char* program_x = nullptr;
};

inline const std::vector<MountRow>& mount_rows() {
    static const std::vector<MountRow> rows = {
        {"a plain line", "[autoexec]\nmount c {A}\n", "C=A", nullptr, "C=A"},
        {"any case, a colon and '@'", "[AUTOEXEC]\nMOUNT C: {A}\n@Mount d {B}\n", "C=A D=B"},
        {"a quoted folder with a blank", "[autoexec]\nmount c \"{S}\"\n", "C=S", nullptr, "C=S"},
        {"a closing quote ends the word", "[autoexec]\nmount c \"{S}\"/sub\n", "C=S", nullptr, ""},
        {"a quote opens a word only at its start", "[autoexec]\nmount c ~/\"S S\"\n", "", nullptr,
         "C=S"},
        {"the home folder", "[autoexec]\nmount c ~/A\n", "C=A"},
        {"a backslash in the folder", "[autoexec]\nmount c ~\\A\n", "", "C=A", "C=A"},
        {"a folder in another case", "[autoexec]\nmount c ~/a\nmount d \"{B}/../s s\"\n", "",
         nullptr, "C=A D=S"},
        {"blanks around the line and CR LF", "[autoexec]\r\n   mount c  {A}  \r\n", "C=A"},
        {"a tab before the line", "[autoexec]\n\tmount c {A}\n", "C=A"},
        {"a blank after '@', among lines that mount nothing",
         "[autoexec]\necho mount d {B}\n@ mount c {A}\nmounted e {B}\n", "C=A"},
        {"tabs between the words", "[autoexec]\nmount\tc\t{A}\n", ""},
        {"a tab before the folder", "[autoexec]\nmount c\t{A}\n", ""},
        {"the program by its file name", "[autoexec]\nmount.com c {A}\n", "C=A"},
        {"the program on Z:", "[autoexec]\nz:\\mount c {A}\nZ:\\MOUNT.COM d {B}\n", "C=A D=B", ""},
        {"the program from Z:'s current folder", "[autoexec]\nz:mount c {A}\n", "C=A", ""},
        {"the program in Z:\\SYSTEM", "[autoexec]\nz:\\system\\mount.com c {A}\n", "", "C=A"},
        {"options after and before",
         "[autoexec]\nmount d {B} -t cdrom -label ART\nmount -t dir e {A}\n", "D=B E=A"},
        {"an option the build does not take out before the drive",
         "[autoexec]\nmount -label ART c {A}\nmount -ro d {B}\nmount -nocachedir e {A}\n"
         "mount -q f {B}\nmount -ioctl g {A}\nmount -usecd 0 h {B}\n",
         "", "D=B E=A F=B"},
        {"an option without its value at the end",
         "[autoexec]\nmount c {A} -t\nmount d {B} -label\nmount e {A} -freesize\n"
         "mount f {B} -u\n",
         "C=A D=B E=A F=B"},
        {"-t's value in upper case", "[autoexec]\nmount c {A} -t CDROM\nmount d {B} -t Dir\n", "",
         "C=A D=B", ""},
        {"CD-ROM letters follow each other",
         "[autoexec]\nmount d {A} -t cdrom\nmount f {B} -t cdrom\nmount e {A} -t cdrom\n",
         "D=A E=A"},
        {"a CD-ROM letter before the first",
         "[autoexec]\nmount e {A} -t cdrom\nmount d {B} -t cdrom\n", "D=B E=A"},
        {"an image that is not there mounts nothing",
         "[autoexec]\nimgmount d {MISSING}/cd.iso -t iso\nmount d {A}\n", "D=A"},
        {"an overlay, which 0.74-3 does not have", "[autoexec]\nmount c {A} -t overlay\n", ""},
        {"an overlay over a drive shows both folders",
         "[autoexec]\nmount e {A}\nmount e {B} -t overlay\n", "E=A", "E=A E=B", "E=A E=B"},
        {"comments and other commands",
         "[autoexec]\n# mount c {A}\nrem mount e {A}\necho mount f {A}\n", ""},
        {"a line that starts with '%'", "[autoexec]\n%mount d {A}\n", "", "D=A", nullptr, nullptr,
         "D=?"},
        {"unmounting", "[autoexec]\nmount c {A}\nmount -u c\nmount d {B}\n", "D=B"},
        {"unmounting with the colon", "[autoexec]\nmount c {A}\nmount -u c:\nmount c {B}\n", "C=B"},
        {"the first MOUNT of a drive is kept", "[autoexec]\nmount c {A}\nmount c {B}\n", "C=A"},
        {"-nl takes the next free letter", "[autoexec]\nmount c {A}\nmount c {B} -nl\n", "C=A",
         "C=A D=B"},
        {"-u at the end mounts the drive again", "[autoexec]\nmount d {A}\nmount d {B} -u\n", "D=A",
         "D=B"},
        {"a folder that is not there mounts nothing",
         "[autoexec]\nmount c {MISSING}\nmount c {A}\n", "C=A"},
        {"$HOME is not expanded", "[autoexec]\nmount c $HOME/A\n", ""},
        {"'%' is expanded as in a batch file", "[autoexec]\nmount c {A}%Q\n", "", nullptr, nullptr,
         "C=?", "C=?"},
        {"a redirection is the shell's", "[autoexec]\nmount c {A}>nul\nmount d {B} > nul\n",
         "C=A D=B"},
        {"Z: is DOSBox's own", "[autoexec]\nmount z {A}\n", ""},
        {"the lines between a goto and its label are skipped",
         "[autoexec]\ngoto on\nmount c {A}\n:on\nmount d {B}\n", "D=B", nullptr, nullptr,
         "C=? D=B"},
        {"a MOUNT under an if", "[autoexec]\nif not exist Q:\\NONE mount c {A}\n", "C=A", nullptr,
         nullptr, "C=?"},
        {"no [autoexec] section", "[sdl]\nmount c {A}\n", ""},
        {"the next section ends it", "[autoexec]\n[cpu]\nmount c {A}\n", ""},
        {"a section the build does not have", "[autoexec]\nmount c {A}\n[foo]\nmount d {B}\n",
         "C=A D=B", "C=A", "C=A D=B"},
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

// How each DOSBox build reads the [autoexec] lines of its configuration
// and the MOUNT and IMGMOUNT lines among them: one row of rules for each
// build. Each rule was measured in that build; the lines that show it are
// in tests/support/mount_rows.h, read there by the program and by each
// DOSBox the project can run.
#ifndef MKLAUNCH_DOSBOX_DOSBOX_RULES_H
#define MKLAUNCH_DOSBOX_DOSBOX_RULES_H

#include <stddef.h>

namespace mklaunch {

// The DOSBox builds whose reading of a line differs.
enum class Dosbox { k074, kStaging, kX };

// What a double quote does to the words of a line.
enum class Quotes {
    // It opens a word only at the word's start, and its closing quote ends
    // the word: '"/x/S S"/sub' is "/x/S S" and then "/sub"; elsewhere it is
    // an ordinary character.
    kOpenAWord,
    // It starts or ends a stretch in which blanks are ordinary, anywhere,
    // and is dropped: '"/x/S S"/sub' is "/x/S S/sub".
    kToggle,
};

// What a header of a section the build does not have ("[foo]") does.
enum class UnknownSection {
    kKeepsTheSection,  // the lines go on in the section before it
    kEndsTheSection,
};

// An option MOUNT takes out of its words before it reads the drive and
// the folder from what is left. Any other "-word" there counts as one of
// them: "mount -label ART c DIR" mounts nothing where -label is not taken.
struct MountOption {
    const char* name;  // matched in any case
    bool takes_value;  // the next word, where there is one
};

struct DosboxRules {
    // The sections its configuration has, for unknown_section.
    const char* const* sections;
    size_t section_count;
    const MountOption* options;
    size_t option_count;
    // Where Z: holds MOUNT.COM and IMGMOUNT.COM ("" for its root).
    const char* program_folder;
    Dosbox dosbox;
    const char* name;  // in messages
    Quotes quotes;
    UnknownSection unknown_section;
    // Whether a line that starts with '%' is a comment, as one with '#' is;
    // DOSBox-X runs it, expanding the '%' as a batch file's.
    bool percent_starts_a_comment;
    // Whether "z:mount" (from Z:'s current folder, its root) finds MOUNT.COM.
    bool runs_from_the_current_folder_of_z;
    // Whether -t's value counts in any case ("CDROM"), or in lower case only.
    bool type_in_any_case;
    // Whether a '\' in a folder stands for '/'.
    bool backslash_is_slash;
    // Whether a folder that is not there as written is looked up name by
    // name in any case ("~/a" finds "~/A").
    bool finds_folders_in_any_case;
    bool has_overlays;
    // "mount d B -nl": the next free letter from D:, where D: is taken.
    bool takes_next_free_letter;
    // -u: 0.74-3 and Staging unmount the drive that follows it and do no
    // more; DOSBox-X does so too, and "mount d B -u", with nothing after
    // it, unmounts D: and mounts it again on B.
    bool unmounts_then_mounts;
};

// The sections of DOSBox 0.74-3's configuration.
inline constexpr const char* kSections074[] = {
    "sdl", "dosbox",  "render",   "cpu",    "mixer", "midi", "sblaster",
    "gus", "speaker", "joystick", "serial", "dos",   "ipx",  "autoexec",
};

inline constexpr MountOption kOptions074[] = {
    {"-t", true}, {"-freesize", true}, {"-size", true}, {"-u", true}};
inline constexpr MountOption kOptionsStaging[] = {{"-t", true},    {"-freesize", true},
                                                  {"-size", true}, {"-label", true},
                                                  {"-u", true},    {"-usecd", true}};
inline constexpr MountOption kOptionsX[] = {
    {"-t", true},           {"-o", true},   {"-u", true},  {"-freesize", true}, {"-size", true},
    {"-nocachedir", false}, {"-ro", false}, {"-q", false}, {"-nl", false}};

template <typename T, size_t count>
constexpr size_t count_of(const T (&/*array*/)[count]) {
    return count;
}

// DOSBox 0.74-3 and DOSBox-X were run on every row; DOSBox Staging's rules
// come from runs of a build of its 0.82.2 source, outside the tests.
inline constexpr DosboxRules kDosboxRules[] = {
    // sections, options, program folder; the build, its name, its quotes
    // and its unknown sections; '%' comments, "z:mount", -t in any case,
    // '\' as '/', folders in any case, overlays, -nl, -u then mount.
    {kSections074, count_of(kSections074), kOptions074, count_of(kOptions074), "", Dosbox::k074,
     "DOSBox 0.74-3", Quotes::kOpenAWord, UnknownSection::kKeepsTheSection, true, true, false,
     false, false, false, false, false},
    {kSections074, count_of(kSections074), kOptionsStaging, count_of(kOptionsStaging), "",
     Dosbox::kStaging, "DOSBox Staging", Quotes::kToggle, UnknownSection::kKeepsTheSection, true,
     true, false, true, true, true, false, false},
    {kSections074, count_of(kSections074), kOptionsX, count_of(kOptionsX), "SYSTEM\\", Dosbox::kX,
     "DOSBox-X", Quotes::kOpenAWord, UnknownSection::kEndsTheSection, false, false, true, true,
     false, true, true, true},
};

// The rules of a build.
constexpr const DosboxRules& rules_of(Dosbox dosbox) {
    // A loop: std::find_if is constexpr from C++20 on only.
    for (const DosboxRules& rules : kDosboxRules) {
        // cppcheck-suppress useStlAlgorithm
        if (rules.dosbox == dosbox) return rules;
    }
    return kDosboxRules[0];
}

}  // namespace mklaunch

#endif

// What DOS itself holds to, shared by the split and every layer above it:
// its separators, its drive letters and how deep its current directory
// goes.
#ifndef MKLAUNCH_PATHSPLIT_DOS_LIMITS_H
#define MKLAUNCH_PATHSPLIT_DOS_LIMITS_H

#include <stddef.h>

namespace mklaunch {

// DOS takes both as the separator of a path's names.
constexpr bool is_path_separator(char c) {
    return c == '\\' || c == '/';
}

// DOS names its drives by the letters A to Z.
constexpr unsigned kDriveCount = 26;

// A drive's number, 0 for A, from its letter in either case.
constexpr unsigned drive_number(char letter) {
    return static_cast<unsigned char>((letter | 0x20) - 'a');
}

// Whether c is a drive letter, in either case.
constexpr bool is_drive_letter(char c) {
    return drive_number(c) < kDriveCount;
}

// A drive letter in upper case, as DOS names the drive.
constexpr char drive_letter_upper(char letter) {
    return static_cast<char>(letter & ~0x20);
}

// The longest current directory DOS holds, after its drive's '\'. DOSBox
// 0.74-3 runs a script from one of 65 or 66 characters but not from 67.
constexpr size_t kDosDirectoryLimit = 64;

}  // namespace mklaunch

#endif

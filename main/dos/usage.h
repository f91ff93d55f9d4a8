// What "MKLAUNCH /?" shows.
#ifndef MKLAUNCH_MAIN_DOS_USAGE_H
#define MKLAUNCH_MAIN_DOS_USAGE_H

#include "version.h"

namespace mklaunch {

// The usage as DOS text, CR LF line ends.
constexpr char kDosUsage[] = "MKLAUNCH " MKLAUNCH_VERSION
                             " writes PROCESS.BAT, which changes to the file's drive and\r\n"
                             "directory, runs korvid on it and changes back.\r\n"
                             "\r\n"
                             "MKLAUNCH [drive:][path]filename\r\n"
                             "\r\n"
                             "ERRORLEVEL 0: written; 1: not written. Needs a 386.\r\n";

}  // namespace mklaunch

#endif

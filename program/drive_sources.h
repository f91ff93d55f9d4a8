// Where a run's drives come from: the user's own DOSBox configuration, the
// files given with --conf, and -m.
#ifndef MKLAUNCH_PROGRAM_DRIVE_SOURCES_H
#define MKLAUNCH_PROGRAM_DRIVE_SOURCES_H

#include "dosbox/dosbox_drives.h"
#include "program/files_read.h"
#include "program/options.h"

namespace mklaunch {

// The drives the run knows: those of the configuration files, in order,
// then -m's, each in place of what a file gave its letter. With neither,
// the user's own DOSBox configuration: the one DOSBox build's file, of
// those this system has, that mounts a drive (only --dosbox's, where it is
// given). False, having said why, when a file cannot be read, a -m folder
// cannot be mounted, several DOSBox builds' files mount drives, or no drive
// is known; status is then the exit status. read holds each file read,
// and no other.
// For --mounts, where several builds' files mount drives, each one's
// drives are shown under its name and file instead, and status is 0.
bool gather_drives(const Options& options, DosboxDrives& drives, int& status, FilesRead& read);

// Shows the drive map on standard output, each line after indent: each
// drive with its host folder and where it was named, an unusable one with
// its folder as written and the reason. False when it cannot be written.
bool show_drives(const DosboxDrives& drives, const char* indent);

}  // namespace mklaunch

#endif

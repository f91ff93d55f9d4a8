/*
 * Records file identities with their kinds in parallel arrays, which lookups scan before asking
 * the host about the program's own file.
 */
#include "program/files_read.h"

namespace mklaunch {

void FilesRead::add(const FileIdentity& identity, Kind kind) {
    // The bound comes first because count_ indexes both arrays below.
    if (count_ == kCapacity || !identity.known()) return;
    identities_[count_] = identity;
    kinds_[count_++] = kind;
}

bool FilesRead::find(const FileIdentity& identity, Kind& kind) const {
    // The earliest match wins, so duplicates are harmless.
    for (size_t i = 0; i < count_; ++i) {
        if (identities_[i] == identity) {
            kind = kinds_[i];
            return true;
        }
    }
    if (!host::is_program_file(identity)) return false;
    kind = Kind::kProgram;
    return true;
}

}  // namespace mklaunch

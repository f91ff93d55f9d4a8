#include "program/files_read.h"

namespace mklaunch {

void FilesRead::add(const FileIdentity& identity, Kind kind) {
    if (count_ == kCapacity) return;
    identities_[count_] = identity;
    kinds_[count_++] = kind;
}

void FilesRead::add(const char* path, Kind kind) {
    FileIdentity identity;
    if (host::regular_file_identity(path, identity)) add(identity, kind);
}

void FilesRead::add_program() {
    FileIdentity identity;
    if (host::program_identity(identity)) add(identity, Kind::kProgram);
}

bool FilesRead::find(const FileIdentity& identity, Kind& kind) const {
    for (size_t i = 0; i < count_; ++i) {
        if (identities_[i] == identity) {
            kind = kinds_[i];
            return true;
        }
    }
    return false;
}

}  // namespace mklaunch

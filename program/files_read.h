// The regular files a run reads or runs from, by identity: the script is
// never put in place of one of them.
#ifndef MKLAUNCH_PROGRAM_FILES_READ_H
#define MKLAUNCH_PROGRAM_FILES_READ_H

#include <stddef.h>

#include "host/host.h"

namespace mklaunch {

class FilesRead {
public:
    enum class Kind { kConfiguration, kProgram };

    // Forgets every file added, for a new run.
    void clear() { count_ = 0; }

    // Adds the file of identity, where it is known.
    void add(const FileIdentity& identity, Kind kind);

    // What the file of that identity is to the run: a file added, or the
    // program's own file, which the system is asked for only here, when a
    // file is to be replaced. False for none.
    bool find(const FileIdentity& identity, Kind& kind) const;

private:
    // Every configuration a run may read (--conf's, or one per place of
    // DOSBox's own).
    static constexpr size_t kCapacity = 40;
    FileIdentity identities_[kCapacity] = {};
    Kind kinds_[kCapacity] = {};
    size_t count_ = 0;
};

}  // namespace mklaunch

#endif

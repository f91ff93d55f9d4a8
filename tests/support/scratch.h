// Helpers for tests that run real programs on real files.
#ifndef MKLAUNCH_TESTS_SUPPORT_SCRATCH_H
#define MKLAUNCH_TESTS_SUPPORT_SCRATCH_H

#include <string>
#include <vector>

namespace mklaunch::testing {

// A fresh directory under $TMPDIR (or /tmp), removed with everything in it
// when the object goes, whatever permissions a test left there.
class ScratchDir {
public:
    // Who must be able to reach the directory: its owner alone, or every
    // user too, for a test that runs something as another user. The latter
    // lies in the first of $TMPDIR, /tmp and /var/tmp that every user can
    // pass through, and is open to all.
    enum class Reach { kOwner, kEveryone };

    explicit ScratchDir(Reach reach = Reach::kOwner);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ScratchDir(ScratchDir&&) = delete;
    ScratchDir& operator=(ScratchDir&&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A whole file as bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

// Creates or replaces a file with exactly these bytes, making its parent
// directories as needed.
void write_file(const std::string& path, const std::string& bytes);

// Creates a directory and its parents.
void make_dirs(const std::string& path);

bool exists(const std::string& path);  // without following a final link

// The names in a directory, sorted.
std::vector<std::string> names_in(const std::string& dir);

// An old script's extended attributes as a test gives them: user.note
// "kept", and an access ACL that lets user 65534 read and write, its group
// read (mode 0640 before, 0660 with the ACL's mask). False where the file
// system keeps neither.
bool give_attributes(const std::string& path);

// The value of the extended attribute name of path, or "(none)".
std::string attribute(const std::string& path, const char* name);

struct ProgramResult {
    int status = -1;  // exit status, or -1 when the program did not exit
    std::string out;  // what it wrote to standard output (a pipe)
    std::string err;  // and to standard error (another)
};

// Runs argv[0] (searched on PATH) in directory dir, with extra environment
// entries ("NAME=value") added to this process's, or replacing them.
ProgramResult run_program(const std::vector<std::string>& argv, const std::string& dir,
                          const std::vector<std::string>& environment = {});

}  // namespace mklaunch::testing

#endif

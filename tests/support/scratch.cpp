/*
 * Gives tests a throwaway folder, small file helpers and a way to run a program and collect its
 * output. A folder lives as long as its ScratchDir, whose destructor restores access rights before
 * deleting the tree. Programs run in a forked child whose output comes back through two pipes,
 * read to their end before the child is waited for. The last two functions put extended attributes
 * and an ACL on a file and read an attribute back, so a test can tell whether they survived.
 */
#include "tests/support/scratch.h"

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <tuple>

namespace mklaunch::testing {

namespace {

// Whether every user may pass through dir and each folder above it.
bool passable_by_all(const std::string& dir) {
    std::filesystem::path path = std::filesystem::absolute(dir);
    for (;;) {
        struct stat status {};
        if (stat(path.c_str(), &status) != 0 || (status.st_mode & S_IXOTH) == 0) return false;
        // Only the root has no relative part, so it is checked too before the walk ends: "/tmp/a"
        // checks "/tmp/a", "/tmp" and "/".
        if (!path.has_relative_path()) return true;
        path = path.parent_path();
    }
}

// Gives the owner every right on dir and the folders in it, so that all of
// it can be removed; nothing here throws. Each folder is opened up when it
// is reached, before the walk goes into it.
void open_up(const std::filesystem::path& dir) {
    // This must come before the iterator is made, which could not list a folder its owner may not
    // read.
    chmod(dir.c_str(), 0700);
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        // chmod follows links, so without the symlink test a link in the tree could change the
        // mode of a folder outside it.
        if (it->is_directory(error) && !it->is_symlink(error)) chmod(it->path().c_str(), 0700);
    }
}

}  // namespace

ScratchDir::ScratchDir(Reach reach) {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
    if (reach == Reach::kEveryone) {
        for (const char* candidate : {"/tmp", "/var/tmp"}) {
            // The present base is tested before it is replaced, so a TMPDIR that everyone can pass
            // through is kept, and "/var/tmp" is reached only when "/tmp" fails as well.
            if (passable_by_all(base)) break;
            base = candidate;
        }
    }
    std::string pattern = base + "/mklaunch-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // mkdtemp makes the folder with mode 0700; other users need 0755 to enter and list it, and
    // still cannot write there.
    if (reach == Reach::kEveryone) chmod(path_.c_str(), 0755);
}

ScratchDir::~ScratchDir() {
    open_up(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes) {
    make_dirs(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing here brings out a failed write of buffered bytes, which the stream's destructor
    // would swallow.
    if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void make_dirs(const std::string& path) {
    std::filesystem::create_directories(path);
}

bool exists(const std::string& path) {
    struct stat status {};
    // lstat does not follow links, so a link whose target is gone still counts as existing.
    return lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    const std::filesystem::directory_iterator entries(dir);
    std::transform(begin(entries), end(entries), std::back_inserter(names),
                   [](const std::filesystem::directory_entry& entry) {
                       return entry.path().filename().string();
                   });
    // Directory order is unspecified; sorting lets tests compare against a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

namespace {

// The strings' C pointers, ended by a null one, as exec takes them.
std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    // These point into the strings themselves, which must outlive the result and stay unchanged.
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    std::transform(strings.begin(), strings.end(), std::back_inserter(pointers),
                   [](std::string& s) { return s.data(); });
    pointers.push_back(nullptr);
    return pointers;
}

// This process's environment with the given entries in place of its own of
// the same name, or added.
std::vector<std::string> environment_with(const std::vector<std::string>& entries) {
    const auto replaced = [&](const char* entry) {
        // The name keeps its "=", so an entry "HOME=/x" replaces "HOME=" but leaves "HOMEDIR="
        // alone.
        const std::string name(entry, std::strcspn(entry, "=") + 1);
        return std::any_of(entries.begin(), entries.end(), [&](const std::string& e) {
            return e.compare(0, name.size(), name) == 0;
        });
    };
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!replaced(*e)) environment.emplace_back(*e);
    }
    environment.insert(environment.end(), entries.begin(), entries.end());
    return environment;
}

// Reads both pipes as they fill, so that neither can stall the child,
// until both are closed.
void read_both(int out_fd, int err_fd, ProgramResult& result) {
    pollfd ends[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* const texts[2] = {&result.out, &result.err};
    int open_ends = 2;
    while (open_ends > 0) {
        if (poll(ends, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("poll failed");
        }
        for (int i = 0; i < 2; ++i) {
            // Any event counts, not just POLLIN, because a closed pipe may report only a hang-up;
            // the read below then returns 0.
            if (ends[i].fd < 0 || ends[i].revents == 0) continue;
            char chunk[4096];
            const ssize_t got = read(ends[i].fd, chunk, sizeof chunk);
            if (got > 0) {
                texts[i]->append(chunk, static_cast<size_t>(got));
                continue;
            }
            close(ends[i].fd);
            // poll skips negative descriptors, so the loop goes on waiting for the other pipe
            // alone.
            ends[i].fd = -1;
            --open_ends;
        }
    }
}

}  // namespace

ProgramResult run_program(const std::vector<std::string>& argv, const std::string& dir,
                          const std::vector<std::string>& environment) {
    // The strings and pointer arrays are built before the fork, leaving the child only system
    // calls to make before exec.
    std::vector<std::string> env_strings = environment_with(environment);
    std::vector<char*> env_pointers = pointers_to(env_strings);
    std::vector<std::string> args = argv;
    std::vector<char*> arg_pointers = pointers_to(args);

    int out_pipe[2];
    int err_pipe[2];
    if (pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
    if (pipe(err_pipe) != 0) throw std::runtime_error("pipe failed");
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        dup2(out_pipe[1], STDOUT_FILENO);
        dup2(err_pipe[1], STDERR_FILENO);
        for (const int end : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(end);
        if (chdir(dir.c_str()) == 0) {
            // The program is looked up in this process's PATH, not in one given in environment.
            execvpe(arg_pointers[0], arg_pointers.data(), env_pointers.data());
        }
        // Reached when chdir or exec fails, with the shell's status for a command not found. _exit
        // skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    // While the parent holds the write ends, the pipes never reach end of file and read_both would
    // not return.
    close(out_pipe[1]);
    close(err_pipe[1]);
    ProgramResult result;
    read_both(out_pipe[0], err_pipe[0], result);
    int wait_status = 0;
    // A child ended by a signal has no exit status, so result.status keeps its initial value.
    if (waitpid(child, &wait_status, 0) == child && WIFEXITED(wait_status)) {
        result.status = WEXITSTATUS(wait_status);
    }
    return result;
}

bool give_attributes(const std::string& path) {
    // The kernel's form of an ACL: a version, then each entry's tag,
    // permissions and id, in the order of their tags.
    std::string acl;
    const auto add = [&acl](uint32_t value, size_t bytes) {
        // Lowest byte first, whatever the host's byte order: add(2, 4) appends 02 00 00 00.
        for (size_t i = 0; i < bytes; ++i) acl += static_cast<char>((value >> (8 * i)) & 0xffU);
    };
    constexpr uint32_t kNoId = 0xffffffffU;
    add(2, 4);
    for (const auto& [tag, permissions, id] :
         {std::tuple<uint32_t, uint32_t, uint32_t>{0x01, 6, kNoId},  // the owner: rw-
          {0x02, 6, 65534},                                          // user 65534: rw-
          {0x04, 4, kNoId},                                          // the group: r--
          {0x10, 6, kNoId},                                          // the mask: rw-
          {0x20, 0, kNoId}}) {                                       // others: ---
        add(tag, 2);
        add(permissions, 2);
        add(id, 4);
    }
    // The ACL goes last because a chmod after it would rewrite its mask: 0640 would cut the mask
    // from rw- to r--. The first step that fails, as on a file system without these attributes,
    // gives false.
    return chmod(path.c_str(), 0640) == 0 &&
           setxattr(path.c_str(), "user.note", "kept", 4, 0) == 0 &&
           setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
}

std::string attribute(const std::string& path, const char* name) {
    char value[256];
    const ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
    // Any failure gives "(none)", including a value longer than the 256-byte buffer.
    return length < 0 ? "(none)" : std::string(value, static_cast<size_t>(length));
}

}  // namespace mklaunch::testing

/*
 * Keeps a whole host system in one object in memory, chiefly a map from absolute path to node. The
 * memory_host functions set that object up and read it back, and the host functions answer from
 * it. Typed or outside paths go through resolve, which walks the names from the root and hands
 * links to follow, while the functions that take an opened folder look up one name in it directly,
 * without following a link. A reset comes before the set-up, as it drops all that was there.
 */
#include "host/memory/memory_host.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "host/path_names.h"
#include "host/text.h"

namespace mklaunch {
namespace {

// This system's own error codes, each with its text.
enum Error : int {
    // Codes start at 1 because 0 stands for no error in the host functions.
    kNoEntry = 1,
    kNotAFolder,
    kIsAFolder,
    kLoop,
    kNameTooLong,
    kDenied,
    kChanged,
};
// In the order of Error, since error_text reads entry error - 1: kChanged is 7 and takes the
// seventh text.
constexpr const char* kErrorTexts[] = {
    "no such file or folder", "not a folder", "a folder",      "too many links on the way",
    "name too long",          "not allowed",  "changed since",
};

struct Node {
    FileKind kind = FileKind::kFolder;
    std::string text;     // of a file
    std::string target;   // of a link
    // Given by add, and carried along when replace_in moves the node, so a renamed file keeps its
    // identity.
    uint64_t number = 0;  // its identity on the one device
    bool read_only = false;
};

struct System {
    HostSystem kind = HostSystem::kLinux;
    // Sorted by path, which is also the order in which list_folder gives names.
    std::map<std::string, Node> nodes;  // by path in the one form
    std::string logical_working = "/";
    std::string physical_working = "/";
    std::string home;
    std::map<std::string, std::string> user_homes;
    std::map<UserFolder, std::string> place_bases;
    std::string out;
    std::string err;
    std::string program;                     // the program's own file, if it is to have one
    std::map<std::string, size_t> listings;  // of each folder, by its resolved path
    bool listing_tells_kinds = true;
    uint64_t next_number = 1;
    size_t new_files = 0;
    // Each open file, by its handle less one: a new file's path, or a
    // device's, to which nothing is kept.
    std::vector<std::string> open_files;
};

// Built at the first call and later assigned over by reset, so pointers into its strings, such as
// the one home_folder gives, do not outlast a reset.
System& machine() {
    static System system;
    return system;
}

bool windows() {
    return machine().kind == HostSystem::kWindows;
}

bool same_name(const std::string& a, const std::string& b) {
    if (!windows()) return a == b;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
    }
    return true;
}

// "/a/b" gives "/a", while "/a" gives "/" and "C:/a" gives "C:/", as the slash there belongs to
// the root. A root is its own parent, which ends the climb in add.
std::string parent_of(const std::string& path) {
    const size_t root = host::root_length(path.c_str());
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash < root) return path.substr(0, root);
    return path.substr(0, std::max(slash, root));
}

// A root already ends in '/', so "/" and "a" give "/a" rather than "//a". folder must not be
// empty, as back() needs a last byte.
std::string joined(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The node at path as stored, matching its names in any case on Windows.
std::map<std::string, Node>::iterator find_node(const std::string& path) {
    // The exact path is tried first, so the walk over the nodes is made only on Windows, for a
    // path in another case or one that is not there.
    auto found = machine().nodes.find(path);
    if (found != machine().nodes.end() || !windows()) return found;
    return std::find_if(machine().nodes.begin(), machine().nodes.end(),
                        [&path](const auto& node) { return same_name(node.first, path); });
}

// NOLINTNEXTLINE(misc-no-recursion)
bool resolve(const std::string& path, bool follow_last, std::string& out, int& error,
             int depth = 0);

// Where the link at node, in the folder now, leads: into now.
// NOLINTNEXTLINE(misc-no-recursion)
bool follow(const Node& node, std::string& now, int& error, int depth) {
    const std::string& target = node.target;
    const std::string absolute =
        host::root_length(target.c_str()) > 0 ? target : joined(now, target);
    // A relative target starts from the link's folder: "../wads" in "/games" becomes
    // "/games/../wads" and resolves to "/wads". Passing now as the result is fine because resolve
    // writes it only once it has succeeded.
    return resolve(absolute, true, now, error, depth + 1);
}

// path with every link resolved (the last one too where follow_last), as
// it is stored; false with error set when a name on the way is missing or
// no folder. A link leads to another resolve, as deep as links go on a
// system before it gives up.
// NOLINTNEXTLINE(misc-no-recursion)
bool resolve(const std::string& path, bool follow_last, std::string& out, int& error, int depth) {
    // depth counts links nested in one another, not links side by side in a path, as follow adds
    // one for its own target alone. A link to itself gets to 41 and ends as kLoop.
    if (depth > 40) {
        error = kLoop;
        return false;
    }
    const size_t root = host::root_length(path.c_str());
    std::string now = path.substr(0, root);
    // A relative path has an empty root, which is not among the nodes of a system set up by reset,
    // so path must be absolute. A drive that was not added fails here too.
    if (find_node(now) == machine().nodes.end()) {
        error = kNoEntry;
        return false;
    }
    size_t at = root;
    while (at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        // A '/' at the end makes the name before it not the last, so in "/a/link/" the link is
        // followed even without follow_last, and must lead to a folder.
        const bool last = end >= path.size();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            // now has its links resolved already, so ".." after a link goes up from where the link
            // leads, not from the folder that holds it.
            now = parent_of(now);
            continue;
        }
        const auto node = find_node(joined(now, name));
        if (node == machine().nodes.end()) {
            error = kNoEntry;
            return false;
        }
        if (node->second.kind != FileKind::kLink || (last && !follow_last)) {
            // The stored key is taken, not the typed name, so on Windows the result has the stored
            // case.
            now = node->first;
        } else if (!follow(node->second, now, error, depth)) {
            return false;
        }
        if (!last && find_node(now)->second.kind != FileKind::kFolder) {
            error = kNotAFolder;
            return false;
        }
    }
    out = now;
    return true;
}

// Names are stored as written, with no link resolved. A path that runs through a link would be out
// of reach, since resolve looks below the link's target instead.
void add(const std::string& path, const Node& node) {
    // The folders on the way, from the nearest up to one that is there.
    for (std::string folder = parent_of(path); find_node(folder) == machine().nodes.end();
         folder = parent_of(folder)) {
        machine().nodes[folder] = Node{};
    }
    // On Windows a name of another case is the same file: it goes.
    const auto same = find_node(path);
    if (same != machine().nodes.end()) machine().nodes.erase(same);
    Node numbered = node;
    // A path added again gets a new number, so it counts as another file to code that holds the
    // old identity.
    numbered.number = machine().next_number++;
    machine().nodes[path] = numbered;
}

}  // namespace

namespace memory_host {

void reset(HostSystem system) {
    machine() = System{};
    machine().kind = system;
    const std::string root = system == HostSystem::kWindows ? "C:/" : "/";
    machine().nodes[root] = Node{};
    // The "/" that System starts with is no root on Windows, where root_length gives 0 for it, so
    // both working folders are set to the root made here.
    machine().logical_working = root;
    machine().physical_working = root;
}

void set_listing_tells_kinds(bool tells) {
    machine().listing_tells_kinds = tells;
}

size_t listings_of(const std::string& folder) {
    // Looked up with find, as [] would add an entry for a folder that was not listed.
    const auto found = machine().listings.find(folder);
    return found == machine().listings.end() ? 0 : found->second;
}

void add_folder(const std::string& path) {
    add(path, Node{});
}

void add_file(const std::string& path, const std::string& text) {
    // The braces fill Node by position: kind, text, target. Two of these are strings, so swapping
    // those fields in Node would swap them here without an error.
    add(path, Node{FileKind::kRegular, text, {}});
}

void add_link(const std::string& path, const std::string& target) {
    add(path, Node{FileKind::kLink, {}, target});
}

void add_node(const std::string& path, FileKind kind) {
    add(path, Node{kind, {}, {}});
}

// No link is followed, so a link or a folder gives an empty text, not that of a file behind it.
std::string file_text(const std::string& path) {
    const auto node = find_node(path);
    return node == machine().nodes.end() ? "(none)" : node->second.text;
}

// Both are kept as given and must be absolute, since absolute_path puts relative paths after them
// without a further check.
void set_working_folder(const std::string& logical, const std::string& physical) {
    machine().logical_working = logical;
    machine().physical_working = physical;
}

void set_program(const std::string& path) {
    machine().program = path;
}

void set_home(const std::string& home) {
    machine().home = home;
}

void set_user_home(const std::string& user, const std::string& home) {
    machine().user_homes[user] = home;
}

void set_user_folder(UserFolder base, const std::string& folder) {
    machine().place_bases[base] = folder;
}

std::string standard_output() {
    return machine().out;
}

std::string standard_error() {
    return machine().err;
}

}  // namespace memory_host

namespace host {

HostSystem system() {
    return machine().kind;
}

bool ignores_case() {
    return windows();
}

bool is_separator(char c) {
    return c == '/' || (windows() && c == '\\');
}

bool names_a_stream(const char* name) {
    // A ':' anywhere counts, so this takes a single name; a whole path such as "C:/a" would count
    // for its drive.
    return windows() && std::strchr(name, ':') != nullptr;
}

size_t root_length(const char* path) {
    if (!windows()) return path[0] == '/' ? 1 : 0;
    // "C:/dos" gives 3 and "C:dos" gives 0. The tests run left to right and stop at the end of a
    // short path, before reading beyond it.
    if (path[0] != '\0' && path[1] == ':' && is_separator(path[2])) return 3;
    if (!is_separator(path[0]) || !is_separator(path[1])) return 0;
    // "//server/share/"
    size_t end = 2;
    for (int names = 0; names < 2; ++names) {
        while (path[end] != '\0' && !is_separator(path[end])) ++end;
        // The path may end within the root: "//server/share" gives 14, and "//server/share/x"
        // gives 15 with the separator counted.
        if (path[end] == '\0') return end;
        ++end;
    }
    return end;
}

int error_for(Condition condition) {
    switch (condition) {
        case Condition::kNameTooLong:
            return kNameTooLong;
        case Condition::kNotAFolder:
            return kNotAFolder;
        case Condition::kIsAFolder:
            return kIsAFolder;
        case Condition::kDenied:
            return kDenied;
        case Condition::kChanged:
            return kChanged;
    }
    // A condition without a case above is told as a missing entry.
    return kNoEntry;
}

const char* error_text(int error) {
    constexpr int kCount = sizeof kErrorTexts / sizeof kErrorTexts[0];
    return error >= 1 && error <= kCount ? kErrorTexts[error - 1] : "an unknown error";
}

bool working_folder(bool logical, HostPath& out, int& error) {
    error = 0;
    return copy_path(out, logical ? machine().logical_working : machine().physical_working);
}

bool absolute_path(const char* typed, bool logical, HostPath& out, int& error) {
    // error stays 0 to the end, so a false result means just that the path did not fit, and
    // physical_path and logical_path tell it that way.
    error = 0;
    std::string path = typed;
    // Done before the path is joined, as parent_of and resolve split at '/' alone.
    if (windows()) std::replace(path.begin(), path.end(), '\\', '/');
    if (root_length(path.c_str()) == 0) {
        path = joined(logical ? machine().logical_working : machine().physical_working, path);
    }
    return copy_path(out, path);
}

bool real_path(const char* path, HostPath& out, FileKind& kind, int& error) {
    std::string resolved;
    if (!resolve(path, true, resolved, error)) {
        // kMissing lets physical_path try a shorter path, and that includes a name below a file; a
        // loop of links gives kRegular, which stops the search. On success kind is left as it
        // came.
        kind = error == kLoop ? FileKind::kRegular : FileKind::kMissing;
        return false;
    }
    if (!copy_path(out, resolved)) {
        error = kNameTooLong;
        kind = FileKind::kRegular;
        return false;
    }
    return true;
}

FileKind kind_of(const char* path, bool follow_link) {
    std::string resolved;
    int error = 0;
    // Every failure counts as missing, a loop of links as well as an absent name.
    if (!resolve(path, follow_link, resolved, error)) return FileKind::kMissing;
    return find_node(resolved)->second.kind;
}

bool is_program_file(const FileIdentity& identity) {
    std::string resolved;
    int error = 0;
    if (machine().program.empty() || !resolve(machine().program, true, resolved, error)) {
        return false;
    }
    const Node& program = find_node(resolved)->second;
    // The identity is worked out anew at each call, so a program file added again is matched by
    // its new number. The 1 is the one device that all nodes share.
    return program.kind == FileKind::kRegular && FileIdentity{1, program.number} == identity;
}

bool list_folder(const char* folder, FolderVisit visit, void* context, int& error) {
    std::string resolved;
    if (!resolve(folder, true, resolved, error)) return false;
    if (find_node(resolved)->second.kind != FileKind::kFolder) {
        error = kNotAFolder;
        return false;
    }
    // Counted under the resolved path and after the checks, so a listing through a link counts for
    // its target and a failed one does not count.
    ++machine().listings[resolved];
    for (const auto& [path, node] : machine().nodes) {
        // The root is its own parent and would otherwise be listed within itself.
        if (path == resolved || parent_of(path) != resolved) continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        // kMissing tells the visitor that the kind is not known from the listing, not that the
        // name is gone.
        const FileKind listed = machine().listing_tells_kinds ? node.kind : FileKind::kMissing;
        // A visitor that returns false ends the listing, which still succeeds. It must not remove
        // the node being visited, as the loop walks the live map.
        if (!visit(context, name.c_str(), listed)) break;
    }
    error = 0;
    return true;
}

bool read_file(const char* path, char* buffer, size_t capacity,
               bool (*take)(void* context, size_t size), void* context, FileKind& kind,
               FileIdentity& identity, int& error) {
    identity = {};
    std::string resolved;
    if (!resolve(path, true, resolved, error)) {
        kind = error == kNoEntry ? FileKind::kMissing : FileKind::kRegular;
        return false;
    }
    const Node& node = find_node(resolved)->second;
    kind = node.kind;
    // error is left as it came here; kind alone tells the caller why nothing was read.
    if (node.kind != FileKind::kRegular) return false;
    identity = FileIdentity{1, node.number};
    const std::string& text = node.text;
    // Short reads of every length from 1 to 13 bytes, as a system may give
    // them, so that the reader's joining of pieces is always at work.
    size_t at = 0;
    for (size_t turn = 0; at < text.size(); ++turn) {
        // A text of 20 bytes comes as 1, 2, 3, 4, 5 and 5, given a buffer of 6 or more. capacity
        // must be at least 1, or at would not move on.
        const size_t piece = std::min({turn % 13 + 1, capacity, text.size() - at});
        std::memcpy(buffer, text.data() + at, piece);
        at += piece;
        // Stopping early is no failure, and for an empty file take is not called at all.
        if (!take(context, piece)) break;
    }
    return true;
}

bool user_folder(UserFolder base, HostPath& out) {
    const auto found = machine().place_bases.find(base);
    // A folder that was not set and one that does not fit both give false, with nothing to tell
    // them apart.
    return found != machine().place_bases.end() && copy_path(out, found->second);
}

const char* user_name(uint32_t /*owner*/) {
    return nullptr;
}

const char* home_folder(const char*& why) {
    // Set on success too, so it has a meaning only beside a null result.
    why = "this system has no home folder";
    return machine().home.empty() ? nullptr : machine().home.c_str();
}

const char* home_of_user(const char* name, size_t length, const char*& why) {
    why = "there is no such user";
    // name need not end after length bytes: expand_home passes the rest of the typed path, from
    // which the user's name is cut here.
    const auto found = machine().user_homes.find(std::string(name, length));
    return found == machine().user_homes.end() ? nullptr : found->second.c_str();
}

bool write_stream(Stream stream, const char* bytes, size_t count) {
    (stream == Stream::kOutput ? machine().out : machine().err).append(bytes, count);
    return true;
}

bool names_standard_output(const char* /*output*/) {
    return false;
}

namespace {

// The file a handle stands for, open to write.
std::string& open_file(const File& file) {
    // at() throws for a handle of 0 or for the -1 that close_file leaves, as both turn into huge
    // indexes.
    return machine().open_files.at(static_cast<size_t>(file.handle) - 1);
}

File opened(const std::string& path) {
    // Entries stay after a close, so a handle is not given out twice before a reset.
    machine().open_files.push_back(path);
    return File{static_cast<intptr_t>(machine().open_files.size()), false};
}

}  // namespace

bool open_folder(const char* path, Folder& folder, int& error) {
    std::string resolved;
    if (!resolve(path, true, resolved, error)) return false;
    if (find_node(resolved)->second.kind != FileKind::kFolder) {
        error = kNotAFolder;
        return false;
    }
    // The resolved path is what an opened folder stands for: the functions that take one join
    // their names to it.
    if (!copy_path(folder.path, resolved)) {
        error = kNameTooLong;
        return false;
    }
    folder.handle = 1;
    return true;
}

bool is_working_folder(const Folder& folder) {
    std::string working;
    int error = 0;
    // The working folder may have been set with links in it, so it is resolved before it is
    // compared; folder.path was resolved by open_folder.
    return resolve(machine().physical_working, true, working, error) && working == folder.path;
}

void close_folder(Folder& folder) {
    folder.handle = -1;
}

bool status_in(const Folder& folder, const char* name, FileStatus& status, int& /*error*/) {
    status = FileStatus{};
    const auto node = find_node(joined(folder.path, name));
    // A missing name is an answer, not an error: the status keeps its default values.
    if (node == machine().nodes.end()) return true;
    status.kind = node->second.kind;
    status.identity = FileIdentity{1, node->second.number};
    status.size = node->second.text.size();
    status.read_only = node->second.read_only;
    return true;
}

bool create_in(const Folder& folder, const char* prefix, const char* /*like*/,
               const FileStatus& /*like_status*/, NewFile& file, int& error) {
    // The counter grows with each call until a reset, so one prefix gives names ending in 1, 2, 3
    // and so on.
    const std::string name = prefix + std::to_string(++machine().new_files);
    // One byte is left for the '\0', which copy does not write.
    if (name.size() >= sizeof file.name) {
        error = kNameTooLong;
        return false;
    }
    name.copy(file.name, name.size());
    file.name[name.size()] = '\0';
    const std::string path = joined(folder.path, name);
    memory_host::add_file(path, "");
    file.file = opened(path);
    // Read back after add_file, as the number is given there.
    file.identity = FileIdentity{1, find_node(path)->second.number};
    return true;
}

// A new file has its name from the start here.
bool name_in(const Folder& /*folder*/, const char* /*prefix*/, NewFile& /*file*/, int& /*error*/) {
    return true;
}

bool open_device(const char* path, File& file, int& /*error*/) {
    // path is not looked up at this point; write_file finds what it names and drops the bytes
    // unless that is a regular file.
    file = opened(path);
    return true;
}

File standard_output() {
    return File{0, true};
}

bool write_file(const File& file, const char* bytes, size_t count, int& /*error*/) {
    if (file.is_standard_output) {
        machine().out.append(bytes, count);
        return true;
    }
    // The file is found by its path at each write, so one moved or removed since it was opened
    // takes no more bytes, though the write still succeeds. Writing has to come before replace_in.
    const auto node = find_node(open_file(file));
    if (node != machine().nodes.end() && node->second.kind == FileKind::kRegular) {
        node->second.text.append(bytes, count);
    }
    return true;
}

bool close_file(File& file, int& /*error*/) {
    file.handle = -1;
    return true;
}

bool replace_in(const Folder& folder, const char* from, const char* to, bool /*replaces*/,
                const char*& left_aside, int& error) {
    left_aside = nullptr;
    const auto moved = find_node(joined(folder.path, from));
    if (moved == machine().nodes.end()) {
        error = kNoEntry;
        return false;
    }
    // Copied before the erase, which makes moved invalid. Erasing before the search for to matters
    // on Windows: where the names differ only in case, the file would find itself and keep its old
    // name.
    const Node node = moved->second;
    machine().nodes.erase(moved);
    // An old file of another case on Windows keeps its name.
    const auto old = find_node(joined(folder.path, to));
    const std::string name = old != machine().nodes.end() ? old->first : joined(folder.path, to);
    machine().nodes[name] = node;
    return true;
}

void remove_in(const Folder& folder, const char* name, const FileIdentity& identity) {
    const auto node = find_node(joined(folder.path, name));
    // The number must still match, so a file that has taken the name since is left alone, and a
    // name already gone is passed over.
    if (node != machine().nodes.end() && node->second.number == identity.number) {
        machine().nodes.erase(node);
    }
}

}  // namespace host
}  // namespace mklaunch

#include "host/memory/memory_host.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "host/path_names.h"
#include "host/posix/condition_errno.h"

namespace mklaunch {
namespace {

struct Node {
    FileKind kind = FileKind::kFolder;
    std::string text;    // of a file
    std::string target;  // of a link
};

struct System {
    HostSystem kind = HostSystem::kLinux;
    std::map<std::string, Node> nodes;  // by path in the one form
    std::string logical_working = "/";
    std::string physical_working = "/";
    std::string home;
    std::map<std::string, std::string> user_homes;
    std::map<PlaceBase, std::string> place_bases;
    std::string out;
    std::string err;
    // The script's file.
    enum class Sink { kNone, kStdout, kDevice, kNewFile } sink = Sink::kNone;
    std::string new_path;
    std::string device;
    size_t new_files = 0;
};

System& the() {
    static System system;
    return system;
}

bool windows() {
    return the().kind == HostSystem::kWindows;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool same_name(const std::string& a, const std::string& b) {
    if (!windows()) return a == b;
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

std::string parent_of(const std::string& path) {
    const size_t root = host::root_length(path.c_str());
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash < root) return path.substr(0, root);
    return path.substr(0, std::max(slash, root));
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The node at path as stored, matching its names in any case on Windows.
std::map<std::string, Node>::iterator find_node(const std::string& path) {
    auto found = the().nodes.find(path);
    if (found != the().nodes.end() || !windows()) return found;
    return std::find_if(the().nodes.begin(), the().nodes.end(),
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
    return resolve(absolute, true, now, error, depth + 1);
}

// path with every link resolved (the last one too where follow_last), as
// it is stored; false with error set when a name on the way is missing or
// no folder. A link leads to another resolve, as deep as links go on a
// system before it gives up.
// NOLINTNEXTLINE(misc-no-recursion)
bool resolve(const std::string& path, bool follow_last, std::string& out, int& error, int depth) {
    if (depth > 40) {
        error = ELOOP;
        return false;
    }
    const size_t root = host::root_length(path.c_str());
    std::string now = path.substr(0, root);
    if (find_node(now) == the().nodes.end()) {
        error = ENOENT;
        return false;
    }
    size_t at = root;
    while (at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        const bool last = end >= path.size();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            now = parent_of(now);
            continue;
        }
        const auto node = find_node(joined(now, name));
        if (node == the().nodes.end()) {
            error = ENOENT;
            return false;
        }
        if (node->second.kind != FileKind::kLink || (last && !follow_last)) {
            now = node->first;
        } else if (!follow(node->second, now, error, depth)) {
            return false;
        }
        if (!last && find_node(now)->second.kind != FileKind::kFolder) {
            error = ENOTDIR;
            return false;
        }
    }
    out = now;
    return true;
}

void add(const std::string& path, const Node& node) {
    // The folders on the way, from the nearest up to one that is there.
    for (std::string folder = parent_of(path); find_node(folder) == the().nodes.end();
         folder = parent_of(folder)) {
        the().nodes[folder] = Node{};
    }
    // On Windows a name of another case is the same file: it goes.
    const auto same = find_node(path);
    if (same != the().nodes.end()) the().nodes.erase(same);
    the().nodes[path] = node;
}

}  // namespace

namespace memory_host {

void reset(HostSystem system) {
    the() = System{};
    the().kind = system;
    const std::string root = system == HostSystem::kWindows ? "C:/" : "/";
    the().nodes[root] = Node{};
    the().logical_working = root;
    the().physical_working = root;
}

void add_folder(const std::string& path) {
    add(path, Node{});
}

void add_file(const std::string& path, const std::string& text) {
    add(path, Node{FileKind::kRegular, text, {}});
}

void add_link(const std::string& path, const std::string& target) {
    add(path, Node{FileKind::kLink, {}, target});
}

void add_node(const std::string& path, FileKind kind) {
    add(path, Node{kind, {}, {}});
}

std::string file_text(const std::string& path) {
    const auto node = find_node(path);
    return node == the().nodes.end() ? "(none)" : node->second.text;
}

void set_working_folder(const std::string& logical, const std::string& physical) {
    the().logical_working = logical;
    the().physical_working = physical;
}

void set_home(const std::string& home) {
    the().home = home;
}

void set_user_home(const std::string& user, const std::string& home) {
    the().user_homes[user] = home;
}

void set_place_base(PlaceBase base, const std::string& folder) {
    the().place_bases[base] = folder;
}

std::string standard_output() {
    return the().out;
}

std::string standard_error() {
    return the().err;
}

}  // namespace memory_host

namespace host {

HostSystem system() {
    return the().kind;
}

bool ignores_case() {
    return windows();
}

bool is_separator(char c) {
    return c == '/' || (windows() && c == '\\');
}

size_t root_length(const char* path) {
    if (!windows()) return path[0] == '/' ? 1 : 0;
    if (path[0] != '\0' && path[1] == ':' && is_separator(path[2])) return 3;
    if (!is_separator(path[0]) || !is_separator(path[1])) return 0;
    // "//server/share/"
    size_t end = 2;
    for (int names = 0; names < 2; ++names) {
        while (path[end] != '\0' && !is_separator(path[end])) ++end;
        if (path[end] == '\0') return end;
        ++end;
    }
    return end;
}

int error_for(Condition condition) {
    return errno_for(condition);
}

const char* error_text(int error) {
    return std::strerror(error);
}

bool working_folder(bool logical, HostPath& out, int& error) {
    error = 0;
    return copy_path(out, logical ? the().logical_working : the().physical_working);
}

bool absolute_path(const char* typed, bool logical, HostPath& out, int& error) {
    error = 0;
    std::string path = typed;
    if (windows()) std::replace(path.begin(), path.end(), '\\', '/');
    if (root_length(path.c_str()) == 0) {
        path = joined(logical ? the().logical_working : the().physical_working, path);
    }
    return copy_path(out, path);
}

bool real_path(const char* path, HostPath& out, FileKind& kind, int& error) {
    std::string resolved;
    if (!resolve(path, true, resolved, error)) {
        kind = error == ELOOP ? FileKind::kRegular : FileKind::kMissing;
        return false;
    }
    if (!copy_path(out, resolved)) {
        error = ENAMETOOLONG;
        kind = FileKind::kRegular;
        return false;
    }
    return true;
}

FileKind kind_of(const char* path, bool follow_link) {
    std::string resolved;
    int error = 0;
    if (!resolve(path, follow_link, resolved, error)) return FileKind::kMissing;
    return find_node(resolved)->second.kind;
}

bool list_folder(const char* folder, bool (*visit)(void* context, const char* name), void* context,
                 int& error) {
    std::string resolved;
    if (!resolve(folder, true, resolved, error)) return false;
    if (find_node(resolved)->second.kind != FileKind::kFolder) {
        error = ENOTDIR;
        return false;
    }
    for (const auto& [path, node] : the().nodes) {
        if (path == resolved || parent_of(path) != resolved) continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        if (!visit(context, name.c_str())) break;
    }
    error = 0;
    return true;
}

bool read_file(const char* path, char* buffer, size_t capacity, size_t& size, FileKind& kind,
               int& error) {
    size = 0;
    std::string resolved;
    if (!resolve(path, true, resolved, error)) {
        kind = error == ENOENT ? FileKind::kMissing : FileKind::kRegular;
        return false;
    }
    const Node& node = find_node(resolved)->second;
    kind = node.kind;
    if (node.kind != FileKind::kRegular) return false;
    size = std::min(capacity, node.text.size());
    std::memcpy(buffer, node.text.data(), size);
    return true;
}

const char* place_base(PlaceBase base) {
    const auto found = the().place_bases.find(base);
    return found == the().place_bases.end() ? nullptr : found->second.c_str();
}

const char* home_folder(const char*& why) {
    why = "this system has no home folder";
    return the().home.empty() ? nullptr : the().home.c_str();
}

const char* home_of_user(const char* name, size_t length, const char*& why) {
    why = "there is no such user";
    const auto found = the().user_homes.find(std::string(name, length));
    return found == the().user_homes.end() ? nullptr : found->second.c_str();
}

bool write_stream(Stream stream, const char* bytes, size_t count) {
    (stream == Stream::kOutput ? the().out : the().err).append(bytes, count);
    return true;
}

bool names_standard_output(const char* /*output*/) {
    return false;
}

bool open_device(const char* path, int& error) {
    error = 0;
    the().sink = System::Sink::kDevice;
    the().device = path;
    return true;
}

bool create_beside(const char* path, bool /*keep_old*/, int& error) {
    const std::string folder = parent_of(path);
    if (kind_of(folder.c_str(), true) != FileKind::kFolder) {
        error = ENOENT;
        return false;
    }
    the().new_path = joined(folder, ".mklaunch-" + std::to_string(++the().new_files));
    memory_host::add_file(the().new_path, "");
    the().sink = System::Sink::kNewFile;
    return true;
}

void use_standard_output() {
    the().sink = System::Sink::kStdout;
}

bool write_script(const char* bytes, size_t count, int& error) {
    error = 0;
    switch (the().sink) {
        case System::Sink::kStdout:
            the().out.append(bytes, count);
            break;
        case System::Sink::kNewFile:
            the().nodes[the().new_path].text.append(bytes, count);
            break;
        default:
            break;
    }
    return true;
}

bool close_script(int& error) {
    error = 0;
    return true;
}

bool script_has_length(size_t length, int& error) {
    if (the().sink != System::Sink::kNewFile) return true;
    const auto node = the().nodes.find(the().new_path);
    if (node != the().nodes.end() && node->second.text.size() == length) return true;
    error = EIO;
    return false;
}

bool put_in_place(const char* path, int& error, const char*& left_aside) {
    left_aside = nullptr;
    error = 0;
    if (the().sink != System::Sink::kNewFile) return true;
    Node moved = the().nodes[the().new_path];
    the().nodes.erase(the().new_path);
    const auto old = find_node(path);
    const std::string name = old != the().nodes.end() ? old->first : std::string(path);
    the().nodes[name] = moved;
    the().new_path.clear();
    return true;
}

void remove_new_file() {
    if (!the().new_path.empty()) the().nodes.erase(the().new_path);
    the().new_path.clear();
}

}  // namespace host
}  // namespace mklaunch

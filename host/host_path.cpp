/*
 * Builds absolute '/'-separated paths from typed ones, either with links resolved by the system or
 * with the names taken as written, and puts a home folder in place of a leading '~'. Both ways
 * start from host::absolute_path and end in append_names, which takes one name at a time and
 * leaves ".." to drop_name. The root measured by host::root_length stays in place throughout.
 */
#include "host/host_path.h"

#include <cstring>

#include "host/path_names.h"
#include "host/text.h"

namespace mklaunch {

// With kept 1, "/a/b" becomes "/a" and "/a" becomes "/"; a path no longer than kept stays as it
// is, which is how ".." stops at the root.
void drop_name(HostPath& path, size_t kept) {
    size_t end = std::strlen(path);
    while (end > kept && path[end - 1] != '/') --end;
    if (end > kept) --end;  // the '/' before the name
    path[end] = '\0';
}

size_t name_start(const char* path) {
    size_t start = 0;
    for (size_t i = 0; path[i] != '\0'; ++i) {
        if (host::is_separator(path[i])) start = i + 1;
    }
    return start;
}

bool append_names(HostPath& path, std::string_view rest) {
    while (!rest.empty()) {
        // The last name has no '/' after it, so find gives npos and the step past the name goes
        // one beyond the end of rest.
        const std::string_view name = first_of(rest, rest.find('/'));
        rest = after(rest, name.size() + 1);
        if (name == "..") {
            drop_name(path, host::root_length(path));
        } else if (!name.empty() && name != "." && !append_name(path, name)) {
            return false;
        }
    }
    return true;
}

size_t folder_length(const char* folder) {
    const size_t length = std::strlen(folder);
    return length > 0 && folder[length - 1] == '/' ? length - 1 : length;
}

bool folder_holds(const char* folder, size_t length, std::string_view path) {
    const std::string_view start = first_of(path, length);
    const std::string_view wanted(folder, length);
    const bool same = host::ignores_case() ? same_ignoring_case(start, wanted) : start == wanted;
    // For a root of length 0 the empty start matches and path[0] decides. The size is tested
    // first, so path[length] is read only where there is such a byte.
    return same && (path.size() == length || path[length] == '/');
}

namespace {

bool too_long(const char* typed, Text& problem) {
    problem.clear().add_path(typed).add(": ").add_error(Condition::kNameTooLong);
    return false;
}

bool no_working_folder(int error, Text& problem) {
    problem.clear().add("cannot tell the working directory: ").add_error(error);
    return false;
}

}  // namespace

bool physical_path(const char* typed, HostPath& out, Text& problem) {
    int error = 0;
    // The system gives the working folder resolved already.
    if (std::strcmp(typed, ".") == 0) {
        return host::working_folder(false, out, error) || no_working_folder(error, problem);
    }
    HostPath absolute;
    if (!host::absolute_path(typed, false, absolute, error)) {
        // An error of 0 here means that the path did not fit.
        return error != 0 ? no_working_folder(error, problem) : too_long(typed, problem);
    }
    // The longest leading part that exists is resolved by the system; what
    // follows it is taken name by name.
    const size_t root = host::root_length(absolute);
    size_t cut = std::strlen(absolute);
    for (;;) {
        // The byte at cut is put back after the call, as the tail is still needed: with only "/a"
        // there, "/a/b/c" is tried, then "/a/b", then "/a", and "/b/c" is left for append_names.
        const char kept = absolute[cut];
        absolute[cut] = '\0';
        FileKind kind = FileKind::kMissing;
        const bool resolved = host::real_path(absolute, out, kind, error);
        absolute[cut] = kept;
        if (resolved) break;
        // A root that is not there (a drive without a disk) ends the search.
        if (kind != FileKind::kMissing || cut <= root) {
            problem.clear().add("cannot resolve ").add_path(typed).add(": ").add_error(error);
            return false;
        }
        while (cut > root && absolute[cut - 1] != '/') --cut;
        while (cut > root && absolute[cut - 1] == '/') --cut;
        if (cut < root) cut = root;
    }
    return append_names(out, absolute + cut) || too_long(typed, problem);
}

bool logical_path(const char* typed, HostPath& out, Text& problem) {
    int error = 0;
    HostPath absolute;
    if (!host::absolute_path(typed, true, absolute, error)) {
        return error != 0 ? no_working_folder(error, problem) : too_long(typed, problem);
    }
    const size_t root = host::root_length(absolute);
    if (!copy_path(out, std::string_view(absolute, root))) return too_long(typed, problem);
    return append_names(out, absolute + root) || too_long(typed, problem);
}

const char* expand_home(const char* dir, Text& expanded, const char*& problem) {
    if (dir[0] != '~') return dir;
    const size_t user_length = std::strcspn(dir + 1, "/");
    const char* home = user_length == 0 ? host::home_folder(problem)
                                        : host::home_of_user(dir + 1, user_length, problem);
    if (home == nullptr) return nullptr;
    // expanded is added to without being cleared, so it must come in empty. For "~user/games"
    // user_length is 4, and "/games" follows the home.
    expanded.add(home).add(dir + 1 + user_length);
    if (expanded.size() < kHostPathMax) return expanded.text();
    problem = host::error_text(host::error_for(Condition::kNameTooLong));
    return nullptr;
}

}  // namespace mklaunch

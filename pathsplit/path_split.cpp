#include "pathsplit/path_split.h"

namespace mklaunch {
namespace {

// Copies [from, to) into dest, cut to the array's capacity less its NUL.
void copy_cut(char* dest, unsigned capacity, const char* from, const char* to) {
    for (unsigned room = capacity - 1; from < to && room > 0; --room) *dest++ = *from++;
    *dest = '\0';
}

template <unsigned capacity>
void copy_cut(char (&dest)[capacity], const char* from, const char* to) {
    copy_cut(dest, capacity, from, to);
}

// One backward scan over a working copy of the path. The order of its steps
// decides the odd cases, such as "..", "C:.." and "...".
class BackwardScan {
public:
    // The working copy lives in the caller's buffer rather than in the scan
    // object, so that the scan's few counters can stay in registers.
    using Buffer = char[1 + kSplitPathLimit + 1];

    // Copies the first characters of path behind a start marker: work_[0]
    // is NUL, and the character at position p of the path sits at
    // work_[p + 1].
    BackwardScan(const char* path, Buffer& work) : work_(work) {
        work_[0] = '\0';
        while (end_ <= kSplitPathLimit && path[end_ - 1] != '\0') {
            work_[end_] = path[end_ - 1];
            ++end_;
        }
        work_[end_] = '\0';
    }

    void split_into(PathParts& parts) {
        unsigned i = end_ - 1;
        for (;; --i) {
            if (i == 0 || is_drive_colon(i)) {
                // The start ends the directory, or else acts as the
                // separator before the final component.
                if (in_dir_) {
                    copy_cut(parts.dir, work_ + i + 1, work_ + end_);
                } else {
                    end_final_component(i, parts);
                }
                break;
            }
            if (in_dir_) continue;  // all the rest is directory
            if (work_[i] == '.') {
                at_dot(i, parts);
            } else if (is_path_separator(work_[i])) {
                end_final_component(i, parts);
            }
        }
        if (is_drive_colon(i)) {
            parts.drive[0] = work_[1];
            parts.drive[1] = ':';
        }
    }

private:
    // A colon marks a drive only as the path's second character.
    [[nodiscard]] bool is_drive_colon(unsigned i) const { return i == 2 && work_[i] == ':'; }

    // Whether the dot at work_[i] ends a final component of "." or "..".
    [[nodiscard]] bool ends_dot_directory(unsigned i) const {
        unsigned before = i - 1;
        if (work_[before] == '.') --before;
        return before == 0 || is_path_separator(work_[before]) || is_drive_colon(before);
    }

    // A dot in the final component: the end of a dot directory, or the
    // start of the extension unless one was taken.
    void at_dot(unsigned i, PathParts& parts) {
        if (i == end_ - 1 && ends_dot_directory(i)) {
            in_dir_ = true;
        } else if (!ext_taken_) {
            copy_cut(parts.ext, work_ + i, work_ + end_);
            end_ = i;
            work_[end_] = '\0';
            ext_taken_ = true;
        }
    }

    // The separator before the final component; it stays at the end of dir.
    void end_final_component(unsigned i, PathParts& parts) {
        in_dir_ = true;
        copy_cut(parts.name, work_ + i + 1, work_ + end_);
        end_ = i + 1;
        work_[end_] = '\0';
    }

    Buffer& work_;
    unsigned end_ = 1;  // index of the NUL that ends the buffer as it now stands
    bool in_dir_ = false;
    bool ext_taken_ = false;
};

}  // namespace

PathParts split_path(const char* path) {
    PathParts parts{};
    if (path == nullptr) return parts;
    while (*path == ' ') ++path;
    BackwardScan::Buffer work;
    BackwardScan(path, work).split_into(parts);
    return parts;
}

}  // namespace mklaunch

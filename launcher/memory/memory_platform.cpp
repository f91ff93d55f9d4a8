#include "launcher/memory/memory_platform.h"

#include <algorithm>
#include <cstring>

#include "launcher/run.h"

namespace mklaunch {

void MemoryPlatform::record(const char* event) {
    if (!events.empty()) events += ' ';
    events += event;
}

char MemoryPlatform::current_drive_letter() {
    record("drive");
    return drive_letter;
}

bool MemoryPlatform::current_directory(char* dir, size_t capacity) {
    record("directory");
    if (fail_current_directory || directory.size() >= capacity) return false;
    directory.copy(dir, directory.size());
    dir[directory.size()] = '\0';
    return true;
}

bool MemoryPlatform::create_file(const char* name) {
    record("create");
    if (fail_create || name != file_name || file_is_directory || (file_exists && file_read_only)) {
        return false;
    }
    file_exists = true;
    file_content.clear();
    file_open = true;
    return true;
}

bool MemoryPlatform::write_file(const char* bytes, size_t count) {
    record("write");
    if (!file_open || fail_write) return false;
    const size_t room = write_limit > file_content.size() ? write_limit - file_content.size() : 0;
    const size_t taken = count < room ? count : room;
    file_content.append(bytes, taken);
    return taken == count;
}

bool MemoryPlatform::empty_file() {
    record("empty");
    if (!file_open) return false;
    file_content.clear();
    return true;
}

bool MemoryPlatform::close_file() {
    record("close");
    const bool was_open = file_open;
    file_open = false;
    file_content.resize(file_content.size() - std::min(lost_at_close, file_content.size()));
    return was_open && !fail_close;
}

bool MemoryPlatform::file_has_length(const char* name, size_t length) {
    record("length?");
    return !fail_reopen && name == file_name && file_exists && !file_open &&
           file_content.size() == length;
}

// The file is written in place, as on DOS; a failure here stands for a
// host whose rename into place fails.
bool MemoryPlatform::put_in_place(const char* name) {
    record("in-place");
    return !fail_put_in_place && name == file_name;
}

void MemoryPlatform::remove_file(const char* name) {
    record("remove");
    if (name == file_name && !file_is_directory && !file_open && !fail_remove) {
        file_exists = false;
        file_content.clear();
    }
}

bool MemoryPlatform::stdout_is_console() {
    record("console?");
    return console;
}

void MemoryPlatform::report(Failure failure) {
    record("stdout");
    reports.push_back(failure);
}

void MemoryPlatform::end(int status) {
    record("end");
    exit_status = status;
}

}  // namespace mklaunch

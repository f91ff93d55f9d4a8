// A platform held in memory for tests: one file, a scripted current drive
// and directory, the failures reported, and faults to order.
#ifndef MKLAUNCH_LAUNCHER_MEMORY_MEMORY_PLATFORM_H
#define MKLAUNCH_LAUNCHER_MEMORY_MEMORY_PLATFORM_H

#include <string>
#include <vector>

#include "launcher/platform.h"

namespace mklaunch {

class MemoryPlatform final {
public:
    // The system as the run finds it.
    char drive_letter = 'C';
    std::string directory = "WORK\\SUB";
    bool console = false;

    // The one file the run may write, by name.
    std::string file_name = "PROCESS.BAT";
    bool file_exists = false;
    bool file_is_directory = false;
    bool file_read_only = false;
    std::string file_content;

    // Faults.
    size_t write_limit = std::string::npos;  // a short write past this many bytes
    size_t lost_at_close = 0;  // bytes the close loses while reporting success, as DOSBox's may
    bool fail_current_directory = false;
    bool fail_create = false;
    bool fail_write = false;  // nothing is written
    bool fail_close = false;
    bool fail_reopen = false;        // the closed file cannot be opened to read its length
    bool fail_put_in_place = false;  // the written file cannot take the script's name
    bool fail_remove = false;  // the file stays, as a link or a locked directory would keep it

    // What the run did.
    std::string events;            // one word per call, in order, e.g. "create write close"
    std::vector<Failure> reports;  // each failure reported, in order
    int exit_status = -1;
    bool file_open = false;

    char current_drive_letter();
    bool current_directory(char* dir, size_t capacity);
    bool create_file(const char* name);
    bool write_file(const char* bytes, size_t count);
    bool empty_file();
    bool close_file();
    bool file_has_length(const char* name, size_t length);
    bool put_in_place(const char* name);
    void remove_file(const char* name);
    bool stdout_is_console();
    void report(Failure failure);
    void end(int status);

private:
    void record(const char* event);
};

}  // namespace mklaunch

#endif

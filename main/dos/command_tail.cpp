#include "main/dos/command_tail.h"

namespace mklaunch {

size_t split_command_tail(const char* tail, size_t length, char* storage, const char** args,
                          size_t max_args) {
    size_t count = 0;
    char* argument = storage;  // start of the argument being built
    char* out = storage;
    bool quoted = false;
    size_t i = 0;
    while (count < max_args) {
        // Arguments are C strings, so a NUL ends the tail as the CR does.
        const bool at_end = i >= length || tail[i] == '\r' || tail[i] == '\0';
        const char c = at_end ? '\0' : tail[i++];
        if (c == '\\' && i < length && tail[i] == '"') {
            *out++ = '"';
            ++i;
            continue;
        }
        const bool separates = at_end || c == '"' || (!quoted && (c == ' ' || c == '\t'));
        if (!separates) {
            *out++ = c;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (out != argument) {
            *out++ = '\0';
            args[count++] = argument;
            argument = out;
        }
        if (at_end) break;
    }
    return count;
}

}  // namespace mklaunch

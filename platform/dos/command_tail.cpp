#include "platform/dos/command_tail.h"

namespace mklaunch {

size_t split_command_tail(const char* tail, size_t length, char* storage, const char** args,
                          size_t max_args) {
    size_t count = 0;
    char* argument = storage;  // start of the argument being built
    char* out = storage;
    bool quoted = false;

    // Ends the argument being built, if it has any characters.
    auto end_argument = [&] {
        if (out == argument) return;
        *out++ = '\0';
        args[count++] = argument;
        argument = out;
    };

    for (size_t i = 0; i < length && count < max_args; ++i) {
        const char c = tail[i];
        // Arguments are C strings, so a NUL ends the tail as the CR does.
        if (c == '\r' || c == '\0') break;
        if (c == '\\' && i + 1 < length && tail[i + 1] == '"') {
            *out++ = '"';
            ++i;
        } else if (c == '"') {
            end_argument();
            quoted = !quoted;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            end_argument();
        } else {
            *out++ = c;
        }
    }
    if (count < max_args) end_argument();
    return count;
}

}  // namespace mklaunch

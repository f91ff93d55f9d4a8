// A message for the user, built from pieces without printf; what does not
// fit is cut, and cut_short() says so.
#ifndef MKLAUNCH_HOST_MESSAGE_H
#define MKLAUNCH_HOST_MESSAGE_H

#include <stddef.h>

#include "host/host.h"

namespace mklaunch {

class Message {
public:
    Message& add(const char* piece, size_t length);
    Message& add(const char* piece);
    Message& add(char c) { return add(&c, 1); }
    Message& add_number(size_t number);

    // Adds the system's text for error.
    Message& add_error(int error) { return add(host::error_text(error)); }
    Message& add_error(Condition condition) { return add_error(host::error_for(condition)); }

    // Starts again with nothing.
    Message& clear() { return cut(0); }

    // Keeps the first size bytes, fewer if it holds fewer.
    Message& cut(size_t size);

    // Writes "mklaunch: ", the message and a line feed to standard error.
    void say() const;

    [[nodiscard]] const char* text() const { return text_; }
    [[nodiscard]] size_t size() const { return size_; }

    // Whether a piece was cut since the last clear(), for text that must be
    // whole to mean what it says (a folder, a path).
    [[nodiscard]] bool cut_short() const { return cut_short_; }

private:
    char text_[2 * kHostPathMax + 200] = {};
    size_t size_ = 0;
    bool cut_short_ = false;
};

}  // namespace mklaunch

#endif

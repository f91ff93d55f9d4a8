// A message for the user, built from pieces without printf; what does not
// fit is cut.
#ifndef MKLAUNCH_PLATFORM_POSIX_MESSAGE_H
#define MKLAUNCH_PLATFORM_POSIX_MESSAGE_H

#include <limits.h>
#include <stddef.h>

namespace mklaunch {

class Message {
public:
    Message& add(const char* piece, size_t length);
    Message& add(const char* piece);
    Message& add(char c) { return add(&c, 1); }

    // Starts again with nothing.
    Message& clear();

    // Writes "mklaunch: ", the message and a line feed to standard error.
    void say() const;

    [[nodiscard]] const char* text() const { return text_; }

private:
    char text_[2 * PATH_MAX + 200] = {};
    size_t size_ = 0;
};

}  // namespace mklaunch

#endif

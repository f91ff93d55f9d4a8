/*
 * Appends text to a fixed buffer that ends in a null byte after each step, and writes the result
 * to standard error under a prefix.
 */
#include "platform/posix/message.h"

#include <unistd.h>

#include <cstring>

#include "platform/posix/posix_platform.h"

namespace mklaunch {

Message& Message::add(const char* piece, size_t length) {
    // One byte is kept for the terminator, so size_ never passes sizeof text_ - 1 and room cannot
    // wrap.
    const size_t room = sizeof text_ - 1 - size_;
    const size_t taken = length < room ? length : room;
    std::memcpy(text_ + size_, piece, taken);
    size_ += taken;
    text_[size_] = '\0';
    return *this;
}

Message& Message::add(const char* piece) {
    return add(piece, std::strlen(piece));
}

Message& Message::clear() {
    size_ = 0;
    text_[0] = '\0';
    return *this;
}

void Message::say() const {
    // Should the message not get out, the exit status still tells.
    Message line;
    line.add("mklaunch: ").add(text_, size_).add('\n');
    write_all(STDERR_FILENO, line.text_, line.size_);
}

}  // namespace mklaunch

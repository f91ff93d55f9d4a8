// A fixed-size text stream held in memory.
#ifndef MKLAUNCH_LAUNCHER_TEXT_BUFFER_H
#define MKLAUNCH_LAUNCHER_TEXT_BUFFER_H

#include <stddef.h>

namespace mklaunch {

// Text-mode output: each line feed is stored as CR LF and every other byte
// as it is. Bytes past the capacity are dropped and mark the buffer as
// overflowed, so a caller can refuse to pass on a cut text.
template <size_t capacity>
class TextBuffer {
public:
    void put(char c) {
        if (c == '\n') put_byte('\r');
        put_byte(c);
    }

    void put(const char* text) {
        while (*text != '\0') put(*text++);
    }

    const char* bytes() const { return bytes_; }
    size_t size() const { return size_; }
    bool overflowed() const { return overflowed_; }
    void clear() { size_ = 0; }

private:
    void put_byte(char c) {
        if (size_ < capacity) {
            bytes_[size_++] = c;
        } else {
            overflowed_ = true;
        }
    }

    char bytes_[capacity];
    size_t size_ = 0;
    bool overflowed_ = false;
};

}  // namespace mklaunch

#endif

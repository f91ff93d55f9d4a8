// A fixed-size text stream held in memory.
#ifndef MKLAUNCH_LAUNCHER_TEXT_BUFFER_H
#define MKLAUNCH_LAUNCHER_TEXT_BUFFER_H

#include <stddef.h>

namespace mklaunch {

// Text-mode output: each line feed is stored as CR LF and every other byte
// as it is. Callers size the buffer for the longest text they put; should
// more come, it is dropped rather than written past the end.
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

    [[nodiscard]] const char* bytes() const { return bytes_; }
    [[nodiscard]] size_t size() const { return size_; }
    void clear() { size_ = 0; }

private:
    void put_byte(char c) {
        if (size_ < capacity) bytes_[size_++] = c;
    }

    char bytes_[capacity] = {};
    // read
    size_t size_ = 0;
};

}  // namespace mklaunch

#endif

// Fixed-size text buffers held in memory.
#ifndef MKLAUNCH_LAUNCHER_TEXT_BUFFER_H
#define MKLAUNCH_LAUNCHER_TEXT_BUFFER_H

#include <stddef.h>

namespace mklaunch {

// Text-mode output: each line feed is stored as CR LF and every other byte
// as it is. Callers size the buffer for the longest text they put; should
// more come, it is dropped rather than written past the end.
//
// A trivial type, so that one in static storage needs no code to set it up
// (it starts empty, zeroed); clear() empties it for each use.
template <size_t capacity>
class TextBuffer {  // cppcheck-suppress noConstructor
public:
    void put(char c) {
        if (c == '\n') put_byte('\r');
        put_byte(c);
    }

    [[nodiscard]] const char* bytes() const { return bytes_; }
    [[nodiscard]] size_t size() const { return size_; }
    void clear() { size_ = 0; }

private:
    void put_byte(char c) {
        if (size_ < capacity) bytes_[size_++] = c;
    }

    // Filled up to size_; zeroing the rest would only cost code.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    char bytes_[capacity];
    size_t size_;
};

}  // namespace mklaunch

#endif

// Fixed-size text buffers held in memory.
#ifndef MKLAUNCH_LAUNCHER_TEXT_BUFFER_H
#define MKLAUNCH_LAUNCHER_TEXT_BUFFER_H

#include <stddef.h>

namespace mklaunch {

// Bytes kept as they are put, line ends included. Callers size the buffer
// for the longest text they put; should more come, it is dropped rather
// than written past the end.
//
// A trivial type, so that one in static storage needs no code to set it up
// (it starts empty, zeroed); clear() empties it for each use.
template <size_t capacity>
class TextBuffer {  // cppcheck-suppress noConstructor
public:
    // Out of line: MKLAUNCH.COM's three calls cost fewer bytes than three
    // copies of the test and the store.
    [[gnu::noinline]] void put(char c) {
        if (size_ < capacity) bytes_[size_++] = c;
    }

    [[nodiscard]] const char* bytes() const { return bytes_; }
    [[nodiscard]] size_t size() const { return size_; }
    void clear() { size_ = 0; }

private:
    // Filled up to size_; zeroing the rest would only cost code.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    char bytes_[capacity];
    size_t size_;
};

}  // namespace mklaunch

#endif

// Fixed-size text streams held in memory.
#ifndef MKLAUNCH_LAUNCHER_TEXT_BUFFER_H
#define MKLAUNCH_LAUNCHER_TEXT_BUFFER_H

#include <stddef.h>

namespace mklaunch {

// Text-mode output: each line feed is stored as CR LF and every other byte
// as it is. Callers size the buffer for the longest text they put; should
// more come, it is dropped rather than written past the end.
class TextStream {
public:
    void put(char c);
    void put(const char* text);

    [[nodiscard]] const char* bytes() const { return bytes_; }
    [[nodiscard]] size_t size() const { return size_; }
    void clear() { size_ = 0; }

    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;
    TextStream(TextStream&&) = delete;
    TextStream& operator=(TextStream&&) = delete;

protected:
    TextStream(char* bytes, size_t capacity) : bytes_(bytes), capacity_(capacity) {}
    ~TextStream() = default;

private:
    void put_byte(char c);

    char* const bytes_;
    const size_t capacity_;
    size_t size_ = 0;
};

// A text stream with its own storage of the given capacity.
template <size_t capacity>
class TextBuffer : public TextStream {
public:
    // put fills storage_ up to size(); zeroing it first would only cost code.
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init)
    TextBuffer() : TextStream(storage_, capacity) {}  // cppcheck-suppress uninitMemberVar

private:
    char storage_[capacity];
};

}  // namespace mklaunch

#endif

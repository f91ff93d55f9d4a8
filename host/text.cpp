#include "host/text.h"

#include <stdint.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace mklaunch {

// Text owns its buffer once it grows. The buffer comes from the C library's
// allocator: operator new would bring in the C++ runtime library, and
// throw where this reports a piece missing.
Text::~Text() {
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    if (text_ != first_) std::free(text_);
}

bool Text::make_room(size_t more) {
    if (more < capacity_ - size_) return true;
    size_t capacity = capacity_;
    while (more >= capacity - size_) {
        if (capacity > SIZE_MAX / 2) return false;
        capacity *= 2;
    }
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    char* grown = static_cast<char*>(std::malloc(capacity));
    if (grown == nullptr) return false;
    std::memcpy(grown, text_, size_ + 1);
    // NOLINTNEXTLINE(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    if (text_ != first_) std::free(text_);
    text_ = grown;
    capacity_ = capacity;
    return true;
}

Text& Text::add(const char* piece, size_t length) {
    // An empty piece may have no bytes at all (an empty string_view's).
    if (length == 0) return *this;
    if (!make_room(length)) {
        incomplete_ = true;
        return *this;
    }
    std::memcpy(text_ + size_, piece, length);
    size_ += length;
    text_[size_] = '\0';
    return *this;
}

Text& Text::add(const char* piece) {
    return add(piece, std::strlen(piece));
}

Text& Text::add_number(size_t number) {
    char digits[20];
    size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    return add(digits + sizeof digits - count, count);
}

Text& Text::cut(size_t size) {
    if (size < size_) size_ = size;
    if (size == 0) incomplete_ = false;
    text_[size_] = '\0';
    return *this;
}

namespace {

bool is_continuation(unsigned char c) {
    return c >= 0x80 && c <= 0xBF;
}

// What a UTF-8 sequence with lead byte lead is: its length (0 for no lead
// byte) and the range its second byte must be in, for the shortest form of
// a character up to U+10FFFF that is no surrogate and no C1 control.
struct Sequence {
    size_t length;
    unsigned char low;
    unsigned char high;
};

constexpr Sequence sequence_led_by(unsigned char lead) {
    if (lead == 0xC2) return {2, 0xA0, 0xBF};  // C2 80..9F are the C1 controls
    if (lead >= 0xC3 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    return {0, 0, 0};
}

// The length of the character text starts with when a terminal shows it
// as it is: printable ASCII, or a UTF-8 sequence of a character that is no
// C1 control; 0 for a byte to be escaped.
size_t shown_length(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
    const Sequence sequence = sequence_led_by(lead);
    if (sequence.length == 0 || text.size() < sequence.length) return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < sequence.low || second > sequence.high) return 0;
    for (size_t i = 2; i < sequence.length; ++i) {
        if (!is_continuation(static_cast<unsigned char>(text[i]))) return 0;
    }
    return sequence.length;
}

bool is_shown_as_it_is(std::string_view text) {
    while (!text.empty()) {
        const size_t length = shown_length(text);
        if (length == 0) return false;
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace

Text& Text::add_escaped(std::string_view outside) {
    return is_shown_as_it_is(outside) ? add(outside) : add_quoted(outside);
}

Text& Text::add_path(std::string_view path) {
    const size_t start = size_;
    add_escaped(path);
    // An escape adds no '/': each one here is one of the path's own.
    if (host::system() == HostSystem::kWindows)
        std::replace(text_ + start, text_ + size_, '/', '\\');
    return *this;
}

Text& Text::add_quoted(std::string_view outside) {
    if (is_shown_as_it_is(outside)) return add('\'').add(outside).add('\'');
    // Runs of shown characters go between single quotes, runs of the
    // others into $'...' as \xHH, each piece after the other.
    constexpr char kDigits[] = "0123456789ABCDEF";
    bool escaping = false;
    bool started = false;
    while (!outside.empty()) {
        size_t length = shown_length(outside);
        if (outside[0] == '\'') length = 0;
        if (!started || escaping != (length == 0)) {
            if (started) add('\'');
            escaping = length == 0;
            add(escaping ? "$'" : "'");
            started = true;
        }
        if (length != 0) {
            add(outside.data(), length);
            outside.remove_prefix(length);
            continue;
        }
        const auto byte = static_cast<unsigned char>(outside[0]);
        if (byte == '\'') {
            add("\\'");
        } else {
            const char escape[] = {'\\', 'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
            add(escape, sizeof escape);
        }
        outside.remove_prefix(1);
    }
    return add('\'');
}

}  // namespace mklaunch

#include "host/text.h"

#include <cstring>

namespace mklaunch {

Text& Text::add(const char* piece, size_t length) {
    const size_t room = sizeof text_ - 1 - size_;
    if (length > room) cut_short_ = true;
    const size_t taken = length < room ? length : room;
    std::memcpy(text_ + size_, piece, taken);
    size_ += taken;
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
    if (size == 0) cut_short_ = false;
    text_[size_] = '\0';
    return *this;
}

}  // namespace mklaunch

#include "launcher/text_buffer.h"

namespace mklaunch {

void TextStream::put(char c) {
    if (c == '\n') put('\r');
    if (size_ < capacity_) bytes_[size_++] = c;
}

void TextStream::put(const char* text) {
    while (*text != '\0') put(*text++);
}

}  // namespace mklaunch

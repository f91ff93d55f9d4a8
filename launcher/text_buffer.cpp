/*
 * Appends text to a bounded buffer, each line feed as CR LF, dropping bytes past capacity_.
 */
#include "launcher/text_buffer.h"

namespace mklaunch {

void TextStream::put(char c) {
    if (c == '\n') put_byte('\r');
    put_byte(c);
}

void TextStream::put(const char* text) {
    while (*text != '\0') put(*text++);
}

void TextStream::put_byte(char c) {
    if (size_ < capacity_) bytes_[size_++] = c;
}

}  // namespace mklaunch

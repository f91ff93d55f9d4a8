// The few library functions that gcc may call on its own for copies and
// zeroing, even in freestanding code.
#include <stddef.h>

extern "C" {

void* memcpy(void* dest, const void* src, size_t count) {
    auto* to = static_cast<unsigned char*>(dest);
    const auto* from = static_cast<const unsigned char*>(src);
    while (count-- > 0) *to++ = *from++;
    return dest;
}

void* memset(void* dest, int value, size_t count) {
    auto* to = static_cast<unsigned char*>(dest);
    while (count-- > 0) *to++ = static_cast<unsigned char>(value);
    return dest;
}

// Called through the vtable of an abstract class; never reached.
void __cxa_pure_virtual() {
    __builtin_trap();
}
}

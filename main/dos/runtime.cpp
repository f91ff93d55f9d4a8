// The few library functions that gcc may call on its own for copies and
// zeroing, even in freestanding code. String instructions do the work, so
// that the compiler cannot turn these loops back into calls to themselves.
#include <stddef.h>

extern "C" {

void* memcpy(void* dest, const void* src, size_t count) {
    void* to = dest;
    asm volatile("rep movsb" : "+D"(to), "+S"(src), "+c"(count) : : "memory");
    return dest;
}

void* memset(void* dest, int value, size_t count) {
    void* to = dest;
    asm volatile("rep stosb" : "+D"(to), "+c"(count) : "a"(value) : "memory");
    return dest;
}

}  // extern "C"

// Calling the DOS services of interrupt 21h.
#ifndef MKLAUNCH_LAUNCHER_DOS_INT21_H
#define MKLAUNCH_LAUNCHER_DOS_INT21_H

#include <stdint.h>

namespace mklaunch::dos {

// The registers a DOS call takes and returns. Pointers are offsets in the program's one segment,
// which DS already names.
struct Registers {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
};

// The 16-bit offset of an object in the program's segment. g++ takes the
// 16-bit code for 32-bit code and would load a fixed address as a 32-bit
// value, three bytes more; the word move loads its 16 bits alone, which are
// all of it, the whole program lying in its first 64 KB.
inline uint16_t offset_of(const void* object) {
    uint16_t offset = 0;
    asm("movw %w[object], %[offset]" : [offset] "=r"(offset) : [object] "ri"(object));
    return offset;
}

// Calls INT 21h with the given registers and returns them as DOS left
// them. True when DOS reports success (carry flag clear).
[[gnu::always_inline]] inline bool int21(Registers& r) {
    bool failed = false;
    asm volatile("int $0x21"
                 : "=@ccc"(failed), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "memory");
    return !failed;
}

// The calls below take their function number (AX) as a constant, which the
// call loads itself: the compiler would load it as a 32-bit value, three
// bytes more. What DOS returns in AX is left in ax.

// A call that takes BX, CX and DX and may return values in any of them.
template <uint16_t function>
[[gnu::always_inline]] inline bool int21(Registers& r) {
    bool failed = false;
    asm volatile("mov %[function], %%ax\n\tint $0x21"
                 : "=@ccc"(failed), "=a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 : [function] "i"(function)
                 : "memory");
    return !failed;
}

// A call that takes only DX.
template <uint16_t function>
[[gnu::always_inline]] inline bool int21(uint16_t& ax, uint16_t dx) {
    bool failed = false;
    asm volatile("mov %[function], %%ax\n\tint $0x21"
                 : "=@ccc"(failed), "=a"(ax), "+d"(dx)
                 : [function] "i"(function)
                 : "memory");
    return !failed;
}

// A call that takes only BX, such as Close File.
template <uint16_t function>
[[gnu::always_inline]] inline bool int21_bx(uint16_t bx) {
    bool failed = false;
    uint16_t ax = 0;
    asm volatile("mov %[function], %%ax\n\tint $0x21"
                 : "=@ccc"(failed), "=a"(ax), "+b"(bx)
                 : [function] "i"(function)
                 : "memory");
    return !failed;
}

// A call that takes CX and DX, such as Create File (3Ch) or Get File
// Attributes (4300h, which returns the attributes in CX).
template <uint16_t function>
[[gnu::always_inline]] inline bool int21(uint16_t& ax, uint16_t& cx, uint16_t dx) {
    bool failed = false;
    asm volatile("mov %[function], %%ax\n\tint $0x21"
                 : "=@ccc"(failed), "=a"(ax), "+c"(cx), "+d"(dx)
                 : [function] "i"(function)
                 : "memory");
    return !failed;
}

// Get Device Information (4400h) of a handle, or false.
[[gnu::always_inline]] inline bool get_device_information(uint16_t handle, uint16_t& info) {
    bool failed = false;
    uint16_t ax = 0;
    asm volatile("mov $0x4400, %%ax\n\tint $0x21"
                 : "=@ccc"(failed), "=a"(ax), "=d"(info)
                 : "b"(handle)
                 : "memory");
    return !failed;
}

// Get Current Directory (47h) of the current drive into dir, NUL-ended:
// DOS fills at most 64 bytes, DOSBox more (79 for a directory of 78
// characters), and no more than it lets cd enter.
[[gnu::always_inline]] inline bool get_current_directory(void* dir) {
    bool failed = false;
    uint16_t ax = 0;
    uint16_t si = offset_of(dir);
    asm volatile("mov $0x4700, %%ax\n\txor %%dl, %%dl\n\tint $0x21"
                 : "=@ccc"(failed), "=a"(ax), "+S"(si)
                 :
                 : "dx", "memory");
    return !failed;
}

// Print String (09h): writes the text up to its '$' to standard output,
// as a write to handle 1 would.
[[gnu::always_inline]] inline void print_string(const char* text) {
    uint16_t ax = 0;
    asm volatile("mov $0x09, %%ah\n\tint $0x21" : "=a"(ax) : "d"(offset_of(text)) : "memory");
}

// Ends the program with the given exit status (4Ch).
[[noreturn, gnu::always_inline]] inline void exit_process(uint8_t status) {
    asm volatile("mov $0x4c, %%ah\n\tint $0x21" : : "a"(status));
    __builtin_unreachable();
}

}  // namespace mklaunch::dos

#endif

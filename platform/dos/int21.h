// Calling the DOS services of interrupt 21h.
#ifndef MKLAUNCH_PLATFORM_DOS_INT21_H
#define MKLAUNCH_PLATFORM_DOS_INT21_H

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

// The 16-bit offset of an object in the program's segment.
inline uint16_t offset_of(const void* object) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(object));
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

// The same for the calls that take only AX and DX; BX and CX are not
// loaded, which keeps those calls short.
[[gnu::always_inline]] inline bool int21(uint16_t& ax, uint16_t dx) {
    bool failed = false;
    asm volatile("int $0x21" : "=@ccc"(failed), "+a"(ax), "+d"(dx) : : "memory");
    return !failed;
}

// The same for Get Current Directory, which takes a pointer in SI.
[[gnu::always_inline]] inline bool int21(uint16_t& ax, uint16_t dx, void* si) {
    bool failed = false;
    uint16_t si_offset = offset_of(si);
    asm volatile("int $0x21" : "=@ccc"(failed), "+a"(ax), "+d"(dx), "+S"(si_offset) : : "memory");
    return !failed;
}

}  // namespace mklaunch::dos

#endif

// Start-up code of a DOS .COM program built with gcc -m16.
//
// DOS loads the image at offset 0x100 of one segment, with CS, DS, ES and
// SS all naming it, SP near the segment's top, and the program segment
// prefix (PSP) in the first 0x100 bytes. The C++ code is 32-bit code run
// in 16-bit mode (.code16gcc): it addresses through 32-bit registers and
// calls with 32-bit return addresses, so the top half of ESP must be zero
// and dos_main is reached with a 32-bit call.
//
// Everything up to the 386 check runs on any 8086 and any DOS, so that an
// older machine gets a message rather than a hang; ".arch i8086" makes the
// assembler refuse any later instruction there.

    .code16
    .arch i8086
    .section .text.start, "ax"
    .globl _start
_start:
    cld
    // DOS 1 has no handles and no exit status. Get DOS Version reports a
    // major version below 2 there (DOS 1.0 lacks the call and leaves AL 0).
    // Say so and end through INT 20h.
    mov     $0x3000, %ax
    int     $0x21
    cmp     $2, %al
    jae     have_dos2
    mov     $needs_dos2, %dx
    mov     $0x09, %ah
    int     $0x21
    int     $0x20
have_dos2:
    // FLAGS bits 12 to 15 stay set on an 8086 or 80186 and stay clear on a
    // 286 in real mode, whatever is written to them; a 386 can change them.
    pushf
    pop     %bx                 // the flags as they are
    mov     %bx, %ax
    and     $0x0fff, %ax        // try to clear bits 12 to 15
    push    %ax
    popf
    pushf
    pop     %ax
    and     $0xf000, %ax
    cmp     $0xf000, %ax
    je      below_386
    mov     %bx, %ax
    or      $0xf000, %ax        // try to set them
    push    %ax
    popf
    pushf
    pop     %ax
    push    %bx
    popf                        // the flags as they were
    test    $0xf000, %ax
    jnz     have_386
below_386:
    mov     $needs_386, %dx
    mov     $0x09, %ah
    int     $0x21
    mov     $0x4c01, %ax
    int     $0x21
have_386:
    .arch generic32             // 386 instructions from here on
    // The uninitialised data is not part of the image; zero it here.
    mov     $__bss_start, %di
    mov     $__bss_end, %cx
    sub     %di, %cx
    xor     %al, %al
    rep stosb
    movzwl  %sp, %esp
    calll   dos_main
    // dos_main ends the process; should it return, end with status 255.
    mov     $0x4cff, %ax
    int     $0x21

    // Print String (09h) texts, ended by '$'.
    .section .rodata.start, "a"
needs_dos2:
    .ascii  "This program needs DOS 2.0 or later.\r\n$"
needs_386:
    .ascii  "This program needs a 386 or later.\r\n$"

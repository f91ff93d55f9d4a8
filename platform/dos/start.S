// Start-up code of a DOS .COM program built with gcc -m16.
//
// DOS loads the image at offset 0x100 of one segment, with CS, DS, ES and
// SS all naming it, SP near the segment's top, and the program segment
// prefix (PSP) in the first 0x100 bytes. The C++ code is 32-bit code run
// in 16-bit mode (.code16gcc): it addresses through 32-bit registers and
// calls with 32-bit return addresses, so the top half of ESP must be zero
// and dos_main is reached with a 32-bit call.

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    cld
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

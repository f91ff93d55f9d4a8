// FAILWR.COM, a resident fault injector for tests. It hooks INT 21h and
// makes every Write (40h) of one or more bytes to a file handle above 4
// fail, then stays resident:
//   FAILWR C   the write fails with the carry flag set (error 5)
//   FAILWR S   one byte less is written and the short count returned,
//              carry clear
// Handles 0 to 4 are the standard devices, so messages still get out.

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    jmp     install

mode:       .byte 'C'
old_int21:  .word 0, 0

handler:
    cmp     $0x40, %ah
    jne     chain
    cmp     $4, %bx
    jbe     chain
    jcxz    chain
    cmpb    $'S', %cs:mode
    je      short_write
    mov     $5, %ax             // access denied
    stc
    sti
    lret    $2                  // return with these flags, not the saved ones
short_write:
    dec     %cx
    pushf
    lcall   *%cs:old_int21
    inc     %cx                 // leaves the carry flag as DOS set it
    sti
    lret    $2
chain:
    ljmp    *%cs:old_int21

// Everything from here on is needed only once.
install:
    mov     $0x81, %si          // the command tail
skip_blanks:
    lodsb
    cmp     $' ', %al
    je      skip_blanks
    and     $0xdf, %al          // upper case
    cmp     $'S', %al
    jne     hook
    movb    $'S', mode
hook:
    mov     $0x3521, %ax        // get the INT 21h vector into ES:BX
    int     $0x21
    mov     %bx, old_int21
    mov     %es, old_int21 + 2
    mov     $0x2521, %ax        // set it to DS:handler
    mov     $handler, %dx
    int     $0x21
    mov     $install + 15, %dx  // keep the PSP and the handler, in paragraphs
    shr     $4, %dx
    mov     $0x3100, %ax        // terminate and stay resident, status 0
    int     $0x21

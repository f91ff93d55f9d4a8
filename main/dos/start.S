// Start-up code of a DOS .COM program built with gcc -m16.
//
// DOS loads the image at offset 0x100 of one segment, with CS, DS, ES and
// SS all naming it, and the program segment prefix (PSP) in the first 0x100
// bytes. The C++ code is 32-bit code run in 16-bit mode (.code16gcc): it
// addresses through 32-bit registers and calls with 32-bit return
// addresses, so the top half of ESP must be zero and dos_main is reached
// with a 32-bit call.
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
    mov     %al, %cl            // the major version, kept for later
    cmp     $2, %al
    jae     have_dos2
    mov     $dos2, %dx
    call    say_needs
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
    mov     $a386, %dx
refuse:
    call    say_needs
    mov     $0x4c01, %ax
    int     $0x21

    // Prints "This program needs " and then the '$'-ended text at DX.
say_needs:
    push    %dx
    mov     $needs, %dx
    mov     $0x09, %ah
    int     $0x21
    pop     %dx
    mov     $0x09, %ah
    int     $0x21
    ret

have_386:
    .arch generic32             // 386 instructions from here on
    // DOS gives a .COM program one memory block; when it is under 64 KB,
    // not every DOS puts SP inside it. The PSP's word at offset 2 is the
    // first segment past the block: the image, its data and the stack must
    // fit below it, and a smaller block than a whole segment gets SP at its
    // top.
    mov     2, %ax
    mov     %cs, %bx
    sub     %bx, %ax            // paragraphs from the PSP to the block's end
    mov     $memory, %dx
    cmp     $__memory_paragraphs, %ax
    jb      refuse
    cmp     $0x1000, %ax
    jae     1f
    shl     $4, %ax
    mov     %ax, %sp
1:

    // For the few milliseconds of a run, a Ctrl-C (DOS checks for one at
    // each call under BREAK ON) must not end it half done, and a disk error
    // must not wait at "Abort, Retry, Fail?" for a key nobody may press.
    // DOS restores both vectors from the PSP when the program ends.
    mov     $0x2523, %ax
    mov     $ignore_break, %dx
    int     $0x21
    cmp     $3, %cl             // the Fail answer came with DOS 3.0
    jb      1f
    mov     $0x2524, %ax
    mov     $critical_error, %dx
    int     $0x21
1:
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

    // INT 23h, Ctrl-C: returning with IRET makes DOS carry on with the
    // call it was in.
ignore_break:
    iret

    // INT 24h, a critical error, called by DOS inside the call that met it,
    // on the stack of the program that made the call (DOS switches back to
    // it first): AH bit 3 says whether Fail is allowed. Fail makes that
    // call return an error, which the run reports like any other. Where
    // Fail is not allowed, the handler that was in place when the program
    // started (DOS keeps it at PSP offset 12h) decides, since Ignore would
    // pretend a write happened and Abort ends with status 0; that handler,
    // the command processor's prompt, then runs on this program's stack.
    // Nothing but AL changes, and nothing of DOS is called.
critical_error:
    test    $0x08, %ah
    jz      1f
    mov     $3, %al             // Fail
    iret
1:  ljmp    *%cs:0x12

    // Print String (09h) texts, ended by '$'.
    .section .rodata.start, "a"
needs:
    .ascii  "This program needs $"
dos2:
    .ascii  "DOS 2.0 or later.\r\n$"
a386:
    .ascii  "a 386 or later.\r\n$"
memory:
    .ascii  "more memory.\r\n$"

// SIMDOS.COM, a test harness: runs one DOS program under conditions that a
// real DOS kernel meets and DOSBox never shows, and reports what the
// program made of them.
//
//   SIMDOS [/Mhhhh] [/Shhhh] [/0] [/R] [/Fffk]... C:\PATH\PROGRAM.COM [arguments]
//
//   /Mhhhh  the program gets a memory block of hhhh paragraphs (hex), as a
//           loader gives it the largest free block
//   /Shhhh  with /M: reports how deep the program's stack went, the bytes
//           from the block's top down to the lowest one written at or above
//           offset hhhh (the end of the program's data)
//   /0      standard input (handle 0) is closed, as a caller may leave it,
//           so that the program's first new handle is 0
//   /R      the prompt stand-in answers Retry instead of Abort
//   /Fffk   a fault on each call of INT 21h function ff (hex; 00 stands for
//           a write of no bytes, which cuts a file), of kind k:
//             C  the call fails with the carry flag set, error 5
//             S  a write writes one byte less and returns the short count
//             L  a write writes one byte less and reports it all written,
//                as a host that loses bytes at a close it does not check
//             E  a critical error on drive C: with Fail allowed, acted on
//                as DOS does: Fail gives carry and error 83, Retry makes the
//                call (as if the disk were fixed), Ignore returns success
//                and Abort ends the program with exit code 0
//             N  the same with Fail not allowed (a Fail then aborts)
//             B  a Ctrl-C before the call, as DOS raises it under BREAK ON:
//                a handler that returns with IRET, or with RETF and the
//                carry flag clear, lets the call go on; else the program
//                ends with exit code 0
//   Calls on handles 0 to 4 (the standard devices) are never faulted.
//
// While the program runs, INT 24h is a stand-in for the command processor's
// "Abort, Retry, Fail?" prompt (it counts its calls, uses 400 bytes of the
// stack it is called on, as printing the prompt and reading the key do, and
// answers Abort, or Retry with /R) and INT 23h a stand-in for the default Ctrl-C handler (it
// ends the program).
// Afterwards SIMDOS writes SIMDOS.LOG in the current directory and ends
// with the program's exit code. The log, numbers in hex:
//   prompts 0000   calls of the prompt stand-in
//   breaks 0000    Ctrl-Cs raised
//   vectors back   INT 23h and 24h are the stand-ins again ("lost" if not)
//   stack 0000     what /S measured

    .code16
    .section .text.start, "ax"
    .globl _start
_start:
    jmp     main

old_int21:      .word 0, 0
faults:         .fill 16, 2, 0          // pairs of key (function) and kind
faults_limit:                           // the table's end
faults_next:    .word faults            // where the next pair goes
sp_at_break:    .word 0
allowed:        .byte 0                 // AH for INT 24h: what may be answered
prompts:        .word 0
answer:         .byte 2                 // the prompt's: Abort, or 1 for Retry
breaks:         .word 0

// INT 21h while the program runs.
hook:
    push    %si
    push    %ax
    mov     %ah, %al                    // the key: the function ...
    cmp     $0x40, %ah
    jne     1f
    test    %cx, %cx
    jnz     1f
    mov     $0, %al                     // ... or 00 for a write of no bytes
1:  cmp     $0x3e, %ah                  // close, write and seek name a handle
    je      2f
    cmp     $0x40, %ah
    je      2f
    cmp     $0x42, %ah
    jne     3f
2:  cmp     $4, %bx
    jbe     pass
3:  mov     $faults, %si
4:  cmp     %cs:faults_next, %si
    jae     pass
    cmp     %cs:(%si), %al
    je      found
    add     $2, %si
    jmp     4b
found:
    mov     %cs:1(%si), %al
    cmp     $'C', %al
    je      carry
    cmp     $'S', %al
    je      short_write
    cmp     $'L', %al
    je      lost_write
    cmp     $'B', %al
    je      ctrl_c
    movb    $0x39, %cs:allowed          // write, Fail, Retry and Ignore allowed
    cmp     $'E', %al
    je      critical
    movb    $0x31, %cs:allowed          // write, Retry and Ignore allowed
    jmp     critical

pass:
    pop     %ax
    pop     %si
    ljmp    *%cs:old_int21

carry:
    pop     %ax
    pop     %si
    mov     $5, %ax                     // access denied
    stc
    sti
    lret    $2                          // return with these flags, not the saved ones

short_write:
    pop     %ax
    pop     %si
    dec     %cx
    pushf
    lcall   *%cs:old_int21
    inc     %cx                         // leaves the carry flag as DOS set it
    sti
    lret    $2

lost_write:
    pop     %ax
    pop     %si
    dec     %cx
    pushf
    lcall   *%cs:old_int21
    inc     %cx
    jc      1f                          // a write that failed stays failed
    mov     %cx, %ax                    // "all of it written"
1:  sti
    lret    $2

ctrl_c:
    incw    %cs:breaks
    mov     %sp, %cs:sp_at_break
    int     $0x23
    jnc     1f                          // carry clear: go on
    cmp     %sp, %cs:sp_at_break
    jne     abort                       // RETF with the carry flag set
1:  mov     %cs:sp_at_break, %sp        // drops the flags a RETF left
    jmp     pass

critical:
    push    %di
    mov     %cs:allowed, %ah
    mov     $2, %al                     // drive C:
    mov     $0, %di                     // write-protect violation
    int     $0x24
    pop     %di
    cmp     $0, %al
    je      ignore
    cmp     $1, %al
    je      retry
    cmp     $3, %al
    jne     abort
fail:
    testb   $0x08, %cs:allowed
    jz      abort                       // DOS takes a Fail it did not allow as Abort
    pop     %ax
    pop     %si
    mov     $83, %ax                    // fail on INT 24h
    stc
    sti
    lret    $2
retry:
    jmp     pass
ignore:
    pop     %ax
    pop     %si
    mov     %cx, %ax                    // as if all of it was written
    clc
    sti
    lret    $2
abort:
    mov     $0x4c00, %ax                // as DOS ends a program on Abort
    ljmp    *%cs:old_int21

// INT 24h: the command processor's prompt, answered Abort. DOS calls it
// on the stack of the program whose call met the error.
prompt_stack_words = 200
prompt:
    incw    %cs:prompts
    push    %cx
    mov     $prompt_stack_words, %cx
1:  push    %cx
    loop    1b
    add     $prompt_stack_words * 2, %sp
    pop     %cx
    mov     %cs:answer, %al
    iret

// INT 23h: the default Ctrl-C handler, which has the program ended.
default_break:
    stc
    lret

// Everything from here on runs once, in SIMDOS itself.
memory:         .word 0                 // /M, in paragraphs
close_input:    .byte 0                 // /0
stack_from:     .word 0                 // /S
block:          .word 0                 // the program's block, with /M
saved_sp:       .word 0
program:        .word 0
parameters:                             // for EXEC
                .word 0                 // a copy of this environment
                .word tail, 0
                .word 0x5c, 0
                .word 0x6c, 0
tail:           .fill 128, 1, 0
pattern = 0xa5                          // what the program's block is filled with

main:
    cld
    mov     $0x4a00, %ax                // keep 64 KB, free the rest
    mov     $0x1000, %bx
    int     $0x21
    mov     $0x81, %si
next_word:
    lodsb
    cmp     $' ', %al
    je      next_word
    cmp     $'/', %al
    jne     program_name
    lodsb
    cmp     $'0', %al
    jne     1f
    movb    $1, close_input
    jmp     next_word
1:  and     $0xdf, %al                  // upper case
    cmp     $'R', %al
    jne     1f
    movb    $1, answer
    jmp     next_word
1:  cmp     $'M', %al
    jne     1f
    mov     $4, %cx
    call    read_hex
    mov     %dx, memory
    jmp     next_word
1:  cmp     $'S', %al
    jne     2f
    mov     $4, %cx
    call    read_hex
    mov     %dx, stack_from
    jmp     next_word
2:  cmp     $'F', %al
    jne     usage
    mov     $2, %cx
    call    read_hex
    mov     faults_next, %di
    cmp     $faults_limit, %di
    jae     usage
    lodsb
    and     $0xdf, %al
    mov     %dl, (%di)
    mov     %al, 1(%di)
    add     $2, %di
    mov     %di, faults_next
    jmp     next_word

program_name:
    dec     %si
    mov     %si, program
1:  lodsb
    cmp     $' ', %al
    ja      1b
    dec     %si
    cmp     %si, program
    je      usage
    // The rest of the line is the program's command tail.
    mov     %si, %bx
    mov     $tail + 1, %di
2:  lodsb
    stosb
    cmp     $'\r', %al
    jne     2b
    mov     %di, %ax
    sub     $tail + 2, %ax
    mov     %al, tail
    movb    $0, (%bx)                   // the program's name ends here
    mov     %cs, parameters + 4
    mov     %cs, parameters + 8
    mov     %cs, parameters + 12

    cmpw    $0, memory
    je      1f
    call    leave_memory
1:  cmpb    $0, close_input
    je      stand_ins
    mov     $0x3e00, %ax
    xor     %bx, %bx
    int     $0x21

stand_ins:
    mov     $0x2524, %ax
    mov     $prompt, %dx
    int     $0x21
    mov     $0x2523, %ax
    mov     $default_break, %dx
    int     $0x21
    mov     $0x3521, %ax
    int     $0x21
    mov     %bx, old_int21
    mov     %es, old_int21 + 2
    push    %cs
    pop     %es
    mov     $0x2521, %ax
    mov     $hook, %dx
    int     $0x21

    // EXEC keeps no register but CS and IP everywhere.
    mov     $parameters, %bx
    mov     program, %dx
    mov     %sp, saved_sp
    mov     $0x4b00, %ax
    int     $0x21
    cli
    mov     %cs, %bx
    mov     %bx, %ss
    mov     %cs:saved_sp, %sp
    sti
    mov     %bx, %ds
    mov     %bx, %es
    cld
    pushf
    lds     old_int21, %dx              // unhook
    mov     $0x2521, %ax
    int     $0x21
    push    %cs
    pop     %ds
    popf
    jc      cannot_run

    mov     prompts, %ax
    mov     $log_prompts, %di
    call    put_hex
    mov     breaks, %ax
    mov     $log_breaks, %di
    call    put_hex
    mov     $0x3524, %ax
    int     $0x21
    cmp     $prompt, %bx
    jne     lost
    mov     $0x3523, %ax
    int     $0x21
    cmp     $default_break, %bx
    je      1f
lost:
    movl    $0x74736f6c, log_vectors    // "lost"
1:  push    %cs
    pop     %es
    cmpw    $0, stack_from
    je      write_log
    // The first byte written at or above /S's offset is the stack's deepest.
    mov     block, %es
    mov     stack_from, %di
    mov     memory, %cx
    shl     $4, %cx
    sub     %di, %cx
    mov     $pattern, %al
    repe scasb
    mov     memory, %ax
    shl     $4, %ax
    sub     %di, %ax
    inc     %ax
    push    %cs
    pop     %es
    mov     $log_stack, %di
    call    put_hex

write_log:
    mov     $0x3c00, %ax
    xor     %cx, %cx
    mov     $log_name, %dx
    int     $0x21
    jc      cannot_log
    mov     %ax, %bx
    mov     $0x4000, %ax
    mov     $log_end - log_text, %cx
    mov     $log_text, %dx
    int     $0x21
    mov     $0x3e00, %ax
    int     $0x21
    mov     $0x4d00, %ax                // the program's exit code
    int     $0x21
    mov     $0x4c, %ah
    int     $0x21

// Makes the largest free block exactly /M's paragraphs, below which the
// environment's copy fits, and fills it with the pattern.
leave_memory:
    mov     $0x4800, %ax                // room for the environment's copy
    mov     $0x40, %bx
    int     $0x21
    jc      no_memory
    push    %ax
    mov     $0x4800, %ax                // how much is left in one block
    mov     $0xffff, %bx
    int     $0x21
    sub     memory, %bx
    jbe     no_memory
    dec     %bx                         // its memory control block
    mov     $0x4800, %ax
    int     $0x21
    jc      no_memory
    add     %bx, %ax
    inc     %ax
    mov     %ax, block                  // what is left past it
    pop     %es
    mov     $0x4900, %ax
    int     $0x21
    mov     block, %es
    xor     %di, %di
    mov     memory, %cx
    shl     $4, %cx
    mov     $pattern, %al
    rep stosb
    push    %cs
    pop     %es
    ret

// Reads up to CX hex digits at SI into DX; SI is left past them.
read_hex:
    xor     %dx, %dx
1:  lodsb
    sub     $'0', %al
    cmp     $9, %al
    jbe     2f
    and     $0xdf, %al
    sub     $'A' - '0' - 10, %al
    cmp     $10, %al
    jb      3f
    cmp     $15, %al
    ja      3f
2:  shl     $1, %dx
    shl     $1, %dx
    shl     $1, %dx
    shl     $1, %dx
    or      %al, %dl
    loop    1b
    ret
3:  dec     %si
    ret

// Writes AX as four hex digits at DI.
put_hex:
    mov     $4, %cx
1:  rol     $1, %ax
    rol     $1, %ax
    rol     $1, %ax
    rol     $1, %ax
    push    %ax
    and     $0x0f, %al
    add     $'0', %al
    cmp     $'9', %al
    jbe     2f
    add     $'A' - '9' - 1, %al
2:  stosb
    pop     %ax
    loop    1b
    ret

usage:
    mov     $usage_text, %dx
    jmp     say
no_memory:
    mov     $no_memory_text, %dx
    jmp     say
cannot_run:
    mov     $cannot_run_text, %dx
    jmp     say
cannot_log:
    mov     $cannot_log_text, %dx
say:
    mov     $0x09, %ah
    int     $0x21
    mov     $0x4cff, %ax
    int     $0x21

usage_text:
    .ascii  "SIMDOS [/Mhhhh] [/Shhhh] [/0] [/R] [/Fffk]... program [arguments]\r\n$"
no_memory_text:
    .ascii  "SIMDOS: cannot arrange the memory\r\n$"
cannot_run_text:
    .ascii  "SIMDOS: cannot run the program\r\n$"
cannot_log_text:
    .ascii  "SIMDOS: cannot write SIMDOS.LOG\r\n$"
log_name:
    .asciz  "SIMDOS.LOG"
log_text:
    .ascii  "prompts "
log_prompts:
    .ascii  "0000\r\nbreaks "
log_breaks:
    .ascii  "0000\r\nvectors "
log_vectors:
    .ascii  "back\r\nstack "
log_stack:
    .ascii  "0000\r\n"
log_end:

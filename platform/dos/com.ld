/* A DOS .COM image: one segment, code first at offset 0x100 (after the
   program segment prefix), raw bytes out. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

SECTIONS
{
    /* The command tail in the program segment prefix: its length byte at
       0x80, then the typed text ended by a carriage return. */
    psp_command_tail = 0x80;

    . = 0x100;
    .text : {
        *(.text.start)
        *(.text .text.*)
    }
    .rodata : { *(.rodata .rodata.*) }
    .data : { *(.data .data.*) }

    /* Not in the image: start-up code zeroes it. */
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }

    /* The stack lies above the data, at the top of the memory DOS gives.
       A run takes about 0x370 bytes of it (dos_main's frame is most of
       that; the DOSBox tests measure it). The rest is for what runs on the
       program's stack besides: hardware interrupt handlers, and the
       caller's critical-error handler, which DOS calls on this stack when
       the program's own passes an error on to it (measured with a prompt
       that takes 400 bytes: 0x4F0 in all). The start-up code refuses to
       run in less memory than this. */
    __stack_reserve = 0x600;
    __memory_paragraphs = (__bss_end + __stack_reserve + 15) / 16;

    /* Static constructors would never run. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported")

    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}

/* A DOS .COM image: one segment, code first at offset 0x100 (after the
   program segment prefix), raw bytes out. */
OUTPUT_FORMAT(binary)
ENTRY(_start)

SECTIONS
{
    /* The command tail in the program segment prefix: its length byte at
       0x80, then the typed text ended by a carriage return. */
    psp_command_tail = 0x80;

    /* The whole image is one section, its pieces packed without the
       padding their alignment would ask for: a 386 reads unaligned data as
       well, and every byte counts in a .COM file. */
    . = 0x100;
    .text : SUBALIGN(1) {
        *(.text.start)
        *(.text .text.*)
        *(.rodata .rodata.*)
        *(.data .data.*)
    }

    /* Not in the image: start-up code zeroes it. */
    .bss (NOLOAD) : {
        __bss_start = .;
        *(.bss .bss.*) *(COMMON)
        __bss_end = .;
    }

    /* The stack lies above the data, at the top of the memory DOS gives.
       A run takes about 0xB6 bytes of it, its buffers being static (the
       DOSBox tests measure it with SIMDOS). The caller's critical-error
       handler may run on this stack too, when the program's own passes an
       error on to it: measured with a prompt that takes 400 bytes, 0x23C
       in all. The rest, about 0x180 bytes, is the margin for hardware
       interrupt handlers, which also run on the stack they find. The
       start-up code refuses to run in less memory than this. */
    __stack_reserve = 0x3C0;
    __memory_paragraphs = (__bss_end + __stack_reserve + 15) / 16;

    /* Static constructors would never run. */
    .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
    ASSERT(SIZEOF(.init_array) == 0, "static constructors are not supported")

    /DISCARD/ : { *(.eh_frame*) *(.comment) *(.note*) }
}

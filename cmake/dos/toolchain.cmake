# The DOS target: 16-bit x86 code for a 386 in real mode, built
# freestanding with Debian's g++ (-m16) into raw .COM images, with our own
# start-up code and linker script (cmake/DosProgram.cmake has the flags).
# No operating system, no C library, no linking of test programs while
# CMake looks at the compiler.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

# The g++ by path, whatever compiler the host is built with.
if(NOT MKLAUNCH_DOS_CXX)
  set(MKLAUNCH_DOS_CXX /usr/bin/g++)
endif()
set(CMAKE_CXX_COMPILER ${MKLAUNCH_DOS_CXX})
set(CMAKE_ASM_COMPILER ${MKLAUNCH_DOS_CXX})
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MKLAUNCH_DOS_CXX)

# Building 16-bit DOS .COM programs with the host's g++: freestanding code
# for a 386 in real mode, our start-up code, one linker script, raw binary.

set(DOS_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/platform/dos/com.ld)

# Small code: arguments in registers, callee pops, no frame pointer, the
# stack and data aligned no more than the ABI asks, no specialised copies of
# functions, and link-time optimisation across all of it.
set(DOS_COMPILE_OPTIONS
    -m16 -march=i386 -mregparm=3 -mrtd -Oz -fomit-frame-pointer -mpreferred-stack-boundary=2
    -malign-data=abi
    -fno-ipa-cp -fno-devirtualize-speculatively -flto
    -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-pic -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables
    -ffunction-sections -fdata-sections
    # No sanitizer runtime exists for DOS, whatever the host build uses.
    -fno-sanitize=all)

# add_dos_program(<target> <FILE.COM> <sources>...)
function(add_dos_program target file_name)
  add_executable(${target} ${ARGN})
  get_filename_component(stem ${file_name} NAME_WE)
  get_filename_component(suffix ${file_name} EXT)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${stem} SUFFIX ${suffix}
                        LINK_DEPENDS ${DOS_LINKER_SCRIPT})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${DOS_COMPILE_OPTIONS}
                         $<$<COMPILE_LANGUAGE:CXX>:${MKLAUNCH_WARNINGS}>)
  target_link_options(${target} PRIVATE ${DOS_COMPILE_OPTIONS} -nostdlib -static -no-pie
                      -Wl,--gc-sections -Wl,-T,${DOS_LINKER_SCRIPT}
                      -Wl,-Map,$<TARGET_FILE_DIR:${target}>/${stem}.map)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}>
            -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
    VERBATIM)
endfunction()

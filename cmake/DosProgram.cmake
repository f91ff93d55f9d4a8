# Building 16-bit DOS .COM programs with the host's g++: freestanding code
# for a 386 in real mode, our start-up code, one linker script, raw binary.
#
# The DOS programs take these flags and no others: a packager's CXXFLAGS
# and LDFLAGS (hardening, coverage, sanitizers) and the build type's
# optimisation are for the host and mean nothing, or break the build, in a
# .COM file. Each folder that defines DOS programs calls
# use_dos_flags_only() first, which clears what CMake would add there.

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
    -ffunction-sections -fdata-sections)
set(DOS_LINK_OPTIONS ${DOS_COMPILE_OPTIONS} -nostdlib -static -no-pie -Wl,--gc-sections
    -Wl,-T,${DOS_LINKER_SCRIPT})

# Clears, for the calling folder, every flag that CMake adds to its targets
# beyond their own: the language and linker flags of the environment and
# the cache, those of each build type, and the options and definitions the
# parent folder set.
macro(use_dos_flags_only)
  foreach(suffix "" DEBUG RELEASE RELWITHDEBINFO MINSIZEREL ${CMAKE_CONFIGURATION_TYPES}
          ${CMAKE_BUILD_TYPE})
    if(suffix)
      string(TOUPPER "_${suffix}" suffix)
    endif()
    set(CMAKE_CXX_FLAGS${suffix} "")
    set(CMAKE_ASM_FLAGS${suffix} "")
    set(CMAKE_EXE_LINKER_FLAGS${suffix} "")
  endforeach()
  set_property(DIRECTORY PROPERTY COMPILE_OPTIONS "")
  set_property(DIRECTORY PROPERTY COMPILE_DEFINITIONS "")
  set_property(DIRECTORY PROPERTY LINK_OPTIONS "")
endmacro()

# add_dos_program(<target> <FILE.COM> <sources>...): the program in the top
# of the build folder, with its link map beside it.
function(add_dos_program target file_name)
  add_executable(${target} ${ARGN})
  get_filename_component(stem ${file_name} NAME_WE)
  get_filename_component(suffix ${file_name} EXT)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${stem} SUFFIX ${suffix}
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                        LINK_DEPENDS ${DOS_LINKER_SCRIPT}
                        INTERPROCEDURAL_OPTIMIZATION OFF POSITION_INDEPENDENT_CODE OFF)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${DOS_COMPILE_OPTIONS}
                         $<$<COMPILE_LANGUAGE:CXX>:${MKLAUNCH_WARNINGS}>)
  target_link_options(${target} PRIVATE ${DOS_LINK_OPTIONS}
                      -Wl,-Map,$<TARGET_FILE_DIR:${target}>/${stem}.map)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}>
            -P ${PROJECT_SOURCE_DIR}/cmake/print_size.cmake
    VERBATIM)
endfunction()

# Whether the compiler builds and links the real start-up code with these
# flags alone, as the DOS programs are built. Sets <result> and, when not,
# <reason> to the first line the compiler said.
function(check_dos_compiler result reason)
  set(probe_dir ${PROJECT_BINARY_DIR}/dos-probe)
  file(MAKE_DIRECTORY ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp
       "extern \"C\" [[noreturn]] void dos_main() { for (;;) {} }\n")
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${DOS_LINK_OPTIONS} -o ${probe_dir}/PROBE.COM
            ${PROJECT_SOURCE_DIR}/platform/dos/start.S ${probe_dir}/probe.cpp
    RESULT_VARIABLE failed
    OUTPUT_VARIABLE said
    ERROR_VARIABLE said)
  if(failed)
    string(REGEX MATCH "[^\n]*error[^\n]*" first_error "${said}")
    if(NOT first_error)
      string(REGEX MATCH "[^\n]+" first_error "${said}")
    endif()
    set(${result} OFF PARENT_SCOPE)
    set(${reason} "its compiler cannot build 16-bit code: ${first_error}" PARENT_SCOPE)
  else()
    set(${result} ON PARENT_SCOPE)
  endif()
endfunction()

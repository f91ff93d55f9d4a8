# Building 16-bit DOS .COM programs with g++: freestanding code for a 386 in
# real mode, our start-up code, one linker script, raw binary. Included by
# the DOS configuration (cmake/dos/), whose toolchain adds no flags of its
# own: these are all the programs get.

get_filename_component(dos_source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(DOS_LINKER_SCRIPT ${dos_source}/main/dos/com.ld)

# Small code: arguments in registers, callee pops, no frame pointer, the
# stack and data aligned no more than the ABI asks, without the passes that
# make this code larger (measured: common subexpressions across jumps,
# if-conversion, code hoisting, forward propagation, full redundancy
# elimination on trees), and link-time
# optimisation across all of it.
set(DOS_COMPILE_OPTIONS
    -m16 -march=i386 -mregparm=3 -mrtd -Oz -fomit-frame-pointer -mpreferred-stack-boundary=2
    -malign-data=abi
    -fno-devirtualize-speculatively -fno-cse-follow-jumps -fno-if-conversion -fno-code-hoisting
    -fno-forward-propagate -fno-tree-fre -flto
    -ffreestanding -fno-exceptions -fno-rtti -fno-threadsafe-statics
    -fno-pic -fno-pie -fno-stack-protector -fno-asynchronous-unwind-tables
    -ffunction-sections -fdata-sections)
set(DOS_LINK_OPTIONS ${DOS_COMPILE_OPTIONS} -nostdlib -static -no-pie -Wl,--gc-sections
    -Wl,-T,${DOS_LINKER_SCRIPT})

# add_dos_program(<target> <path of the .COM file> <sources>...): the
# program, with its link map beside it.
function(add_dos_program target file)
  add_executable(${target} ${ARGN})
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(stem ${file} NAME_WE)
  get_filename_component(suffix ${file} EXT)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${stem} SUFFIX ${suffix}
                        RUNTIME_OUTPUT_DIRECTORY ${folder}
                        LINK_DEPENDS ${DOS_LINKER_SCRIPT})
  target_include_directories(${target} PRIVATE ${dos_source})
  target_compile_options(${target} PRIVATE ${DOS_COMPILE_OPTIONS})
  target_link_libraries(${target} PRIVATE mklaunch_warnings)
  target_link_options(${target} PRIVATE ${DOS_LINK_OPTIONS} -Wl,-Map,${folder}/${stem}.map)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DFILE=$<TARGET_FILE:${target}>
            -P ${dos_source}/cmake/print_size.cmake
    VERBATIM)
endfunction()

# Whether the compiler builds and links the real start-up code, <start>,
# with these flags alone, as the DOS programs are built. Sets <result> and,
# when not, <reason> to the first line the compiler said.
function(check_dos_compiler result reason start)
  set(probe_dir ${PROJECT_BINARY_DIR}/probe)
  file(MAKE_DIRECTORY ${probe_dir})
  file(WRITE ${probe_dir}/probe.cpp
       "extern \"C\" [[noreturn]] void dos_main() { for (;;) {} }\n")
  execute_process(
    COMMAND ${CMAKE_CXX_COMPILER} ${DOS_LINK_OPTIONS} -o ${probe_dir}/PROBE.COM
            ${start} ${probe_dir}/probe.cpp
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

# The DOS programs are a configuration of their own, in build/dos, which
# this configure sets up by running CMake on cmake/dos with the DOS
# toolchain. Configuring it here, not at build time, lets configure say at
# once when the programs are left out, and why. The environment's
# compiler and flags are taken away from it (they are the host's); the
# time of the archives (SOURCE_DATE_EPOCH) is kept. Every build of this
# tree builds that one too (the target dos_programs), which follows edits
# to the shared sources as any build does. The programs land where the
# rest of the build and its tests look for them:
#   MKLAUNCH_COM_FILE   build/MKLAUNCH.COM, with MKLAUNCH.map beside it
#   KORVID_COM_FILE     build/tests/KORVID.COM, the viewer's stand-in
#   SIMDOS_COM_FILE     build/tests/SIMDOS.COM, the simulated kernel
# MKLAUNCH_DOS_BUILT is ON when they are built.

option(MKLAUNCH_DOS "Build MKLAUNCH.COM and the DOS test helpers (needs an x86 g++)" ON)
set(MKLAUNCH_DOS_CXX /usr/bin/g++ CACHE FILEPATH
    "The g++ that builds the DOS programs, whatever compiler builds the host's")

set(MKLAUNCH_DOS_BUILT OFF)
set(MKLAUNCH_COM_FILE ${PROJECT_BINARY_DIR}/MKLAUNCH.COM)
set(KORVID_COM_FILE ${PROJECT_BINARY_DIR}/tests/KORVID.COM)
set(SIMDOS_COM_FILE ${PROJECT_BINARY_DIR}/tests/SIMDOS.COM)
set(dos_build ${PROJECT_BINARY_DIR}/dos)

if(MKLAUNCH_DOS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CXX --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
            --unset=ASM --unset=ASMFLAGS
            ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/cmake/dos -B ${dos_build}
            -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/dos/toolchain.cmake
            -DMKLAUNCH_DOS_CXX=${MKLAUNCH_DOS_CXX}
            -DMKLAUNCH_OUTPUT_DIR=${PROJECT_BINARY_DIR}
            -DMKLAUNCH_VERSION=${PROJECT_VERSION}
            -DMKLAUNCH_WERROR=${MKLAUNCH_WERROR}
    RESULT_VARIABLE failed
    OUTPUT_VARIABLE said
    ERROR_VARIABLE said)
  if(NOT failed)
    set(MKLAUNCH_DOS_BUILT ON)
  elseif(EXISTS ${dos_build}/unusable.txt)
    file(READ ${dos_build}/unusable.txt dos_why)
  elseif(NOT EXISTS ${MKLAUNCH_DOS_CXX})
    set(dos_why "it needs g++, and ${MKLAUNCH_DOS_CXX} is not there (-DMKLAUNCH_DOS_CXX=...)")
  else()
    string(REGEX MATCH "[^\n]*[Ee]rror[^\n]*\n[^\n]*" dos_why "${said}")
    string(REGEX REPLACE "[\n ]+" " " dos_why "configuring it failed: ${dos_why}")
  endif()
  if(NOT MKLAUNCH_DOS_BUILT)
    message(STATUS "MKLAUNCH.COM is left out: ${dos_why}")
  endif()
endif()

if(MKLAUNCH_DOS_BUILT)
  add_custom_target(dos_programs ALL
    COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS ${CMAKE_COMMAND} --build ${dos_build} --parallel
    BYPRODUCTS ${MKLAUNCH_COM_FILE} ${PROJECT_BINARY_DIR}/MKLAUNCH.map ${KORVID_COM_FILE}
               ${SIMDOS_COM_FILE}
    COMMENT "Building the DOS programs in ${dos_build}"
    VERBATIM)
endif()

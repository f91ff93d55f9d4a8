# The Windows program is a configuration of its own, in build/windows,
# which this configure sets up by running CMake on cmake/windows with the
# MinGW-w64 toolchain, as the DOS programs are set up (cmake/DosBuild.cmake):
# the environment's compiler and flags are the host's and are taken away.
# Where MinGW-w64 is missing, configure says that mklaunch.exe is left
# out. The program lands in the build folder:
#   MKLAUNCH_EXE_FILE   build/mklaunch.exe
# MKLAUNCH_WINDOWS_BUILT is ON when it is built.

option(MKLAUNCH_WINDOWS "Build mklaunch.exe for Windows (needs MinGW-w64)" ON)
set(MKLAUNCH_WINDOWS_CXX /usr/bin/x86_64-w64-mingw32-g++ CACHE FILEPATH
    "The MinGW-w64 g++ that builds the Windows program")

set(MKLAUNCH_WINDOWS_BUILT OFF)
set(MKLAUNCH_EXE_FILE ${PROJECT_BINARY_DIR}/mklaunch.exe)
set(windows_build ${PROJECT_BINARY_DIR}/windows)

if(MKLAUNCH_WINDOWS AND NOT EXISTS ${MKLAUNCH_WINDOWS_CXX})
  message(STATUS "mklaunch.exe is left out: it needs MinGW-w64 (Debian package "
                 "g++-mingw-w64-x86-64), and ${MKLAUNCH_WINDOWS_CXX} is not there")
elseif(MKLAUNCH_WINDOWS)
  # Its tests are built where this build's are: CTest's BUILD_TESTING (ON
  # unless turned off), and GoogleTest found for the host.
  set(windows_tests OFF)
  if(NOT DEFINED BUILD_TESTING OR BUILD_TESTING)
    find_package(GTest QUIET)
    if(GTest_FOUND)
      set(windows_tests ON)
    endif()
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=CXX --unset=CXXFLAGS --unset=CPPFLAGS --unset=LDFLAGS
            ${CMAKE_COMMAND} -S ${PROJECT_SOURCE_DIR}/cmake/windows -B ${windows_build}
            -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/windows/toolchain.cmake
            -DCMAKE_BUILD_TYPE=
            -DMKLAUNCH_WINDOWS_CXX=${MKLAUNCH_WINDOWS_CXX}
            -DMKLAUNCH_OUTPUT_DIR=${PROJECT_BINARY_DIR}
            -DMKLAUNCH_VERSION=${PROJECT_VERSION}
            "-DMKLAUNCH_COPYRIGHT=${MKLAUNCH_COPYRIGHT_LINE}"
            -DMKLAUNCH_WERROR=${MKLAUNCH_WERROR}
            -DMKLAUNCH_WINDOWS_TESTS=${windows_tests}
    RESULT_VARIABLE failed
    OUTPUT_VARIABLE said
    ERROR_VARIABLE said)
  if(failed)
    string(REGEX MATCH "[^\n]*[Ee]rror[^\n]*\n[^\n]*" why "${said}")
    string(REGEX REPLACE "[\n ]+" " " why "${why}")
    message(STATUS "mklaunch.exe is left out: configuring it failed: ${why}")
  else()
    set(MKLAUNCH_WINDOWS_BUILT ON)
    # A copy for the release, made here: a file dependency on the program
    # itself would be taken for the host program's target, mklaunch.
    add_custom_target(windows_program ALL
      COMMAND ${CMAKE_COMMAND} -E env --unset=MAKEFLAGS ${CMAKE_COMMAND} --build ${windows_build}
              --parallel
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MKLAUNCH_EXE_FILE}
              ${PROJECT_BINARY_DIR}/release-windows/mklaunch.exe
      BYPRODUCTS ${MKLAUNCH_EXE_FILE} ${PROJECT_BINARY_DIR}/release-windows/mklaunch.exe
      COMMENT "Building the Windows program in ${windows_build}"
      VERBATIM)
  endif()
endif()

# The Windows target: 64-bit Windows programs built with MinGW-w64
# (Debian's g++-mingw-w64-x86-64), whatever compiler builds the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
if(NOT MKLAUNCH_WINDOWS_CXX)
  set(MKLAUNCH_WINDOWS_CXX /usr/bin/x86_64-w64-mingw32-g++)
endif()
set(CMAKE_CXX_COMPILER ${MKLAUNCH_WINDOWS_CXX})
# GoogleTest's project asks for C too: MinGW-w64's gcc beside that g++.
string(REGEX REPLACE "g\\+\\+([^/]*)$" "gcc\\1" windows_cc ${MKLAUNCH_WINDOWS_CXX})
set(CMAKE_C_COMPILER ${windows_cc})
set(CMAKE_RC_COMPILER /usr/bin/x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MKLAUNCH_WINDOWS_CXX)

# The warnings project code builds without, for the host and the DOS
# configuration alike: the INTERFACE target mklaunch_warnings, for C++
# only (the start-up code is assembly). Our own builds (the README's
# commands, CI) make them binding with MKLAUNCH_WERROR.
option(MKLAUNCH_WERROR "Treat compiler warnings in project code as errors" OFF)
set(warnings -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wcast-qual
    -Wold-style-cast)
if(MKLAUNCH_WERROR)
  list(APPEND warnings -Werror)
endif()
add_library(mklaunch_warnings INTERFACE)
target_compile_options(mklaunch_warnings INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:${warnings}>")

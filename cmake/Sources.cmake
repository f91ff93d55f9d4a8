# Every source file of the programs, each in one list: the main build, the
# DOS and Windows configurations, the fuzzers and the tests all take their
# sources from here, as paths from the project's folder.

# The core, which builds hosted and freestanding alike.
set(MKLAUNCH_CORE_SOURCES
    pathsplit/path_split.cpp
    launcher/script.cpp)
# The run's operations in memory, for the tests and the fuzzers.
set(MKLAUNCH_MEMORY_PLATFORM_SOURCES launcher/memory/memory_platform.cpp)

# MKLAUNCH.COM beyond the core: its start-up code (which the test helpers
# start with too), the command-tail splitter, and the run on DOS.
set(MKLAUNCH_DOS_START_SOURCES main/dos/start.S)
set(MKLAUNCH_COMMAND_TAIL_SOURCES main/dos/command_tail.cpp)
set(MKLAUNCH_DOS_SOURCES
    launcher/dos/dos_platform.cpp
    main/dos/main.cpp
    main/dos/runtime.cpp)

# The host program's layers that know no operating system.
set(MKLAUNCH_PATH_NAMES_SOURCES host/path_names.cpp)
set(MKLAUNCH_HOST_PROGRAM_SOURCES
    dosbox/dos_names.cpp
    dosbox/dos_target.cpp
    dosbox/dosbox_config.cpp
    dosbox/dosbox_drives.cpp
    dosbox/dosbox_places.cpp
    dosbox/listing.cpp
    host/host_path.cpp
    host/text.cpp
    program/drive_sources.cpp
    program/files_read.cpp
    program/message.cpp
    program/options.cpp
    program/program.cpp
    program/refusal.cpp
    program/script_output.cpp)
# The host operations of each system, and each system's main.
set(MKLAUNCH_POSIX_HOST_SOURCES
    host/posix/folder_scan.cpp
    host/posix/posix_host.cpp
    host/posix/write_all.cpp)
set(MKLAUNCH_POSIX_MAIN_SOURCES main/posix/main.cpp)
set(MKLAUNCH_WINDOWS_HOST_SOURCES
    host/windows/wide.cpp
    host/windows/windows_host.cpp)
set(MKLAUNCH_WINDOWS_MAIN_SOURCES main/windows/main.cpp)
set(MKLAUNCH_MEMORY_HOST_SOURCES host/memory/memory_host.cpp)

# The tests of the DOSBox model and the program's logic on the in-memory
# host, built for Linux and for Windows.
set(MKLAUNCH_MODEL_TEST_SOURCES
    tests/dosbox_config_test.cpp
    tests/dos_target_test.cpp
    tests/options_test.cpp
    tests/program_test.cpp
    tests/refusal_test.cpp
    tests/text_test.cpp)

# Gives each list named the prefix (a folder and '/'), for a configuration
# that builds from another folder.
macro(mklaunch_sources_from prefix)
  foreach(list ${ARGN})
    list(TRANSFORM ${list} PREPEND ${prefix})
  endforeach()
endmacro()

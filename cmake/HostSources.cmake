# The sources of the host program's layers that know no operating system,
# for the Linux build and the Windows configuration alike: paths from the
# project's folder.
set(MKLAUNCH_PATH_NAMES_SOURCES host/path_names.cpp)
set(MKLAUNCH_HOST_PROGRAM_SOURCES
    dosbox/dos_names.cpp
    dosbox/dos_target.cpp
    dosbox/dosbox_config.cpp
    dosbox/dosbox_drives.cpp
    dosbox/dosbox_places.cpp
    host/host_path.cpp
    dosbox/listing.cpp
    host/text.cpp
    program/drive_sources.cpp
    program/message.cpp
    program/options.cpp
    program/program.cpp
    program/refusal.cpp
    program/script_output.cpp)

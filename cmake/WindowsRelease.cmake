# The Windows release, made by the default build where mklaunch.exe is:
# build/mklaunch-VERSION-win64.zip, with mklaunch.exe, README.TXT (how to
# use it with DOSBox on Windows, from doc/README-windows.txt) and the
# licence as LICENSE.TXT, the texts with CR LF line ends, packed as the
# other archives are, the same bytes from every build of one commit.

set(MKLAUNCH_WINDOWS_ZIP OFF)
if(NOT ZIP_PROGRAM)
  message(STATUS "The Windows ZIP is left out: it needs Info-ZIP's zip (Debian package zip)")
  return()
endif()
set(MKLAUNCH_WINDOWS_ZIP ON)
set(MKLAUNCH_WINDOWS_ZIP_FILE ${PROJECT_BINARY_DIR}/mklaunch-${PROJECT_VERSION}-win64.zip)

set(windows_release ${PROJECT_BINARY_DIR}/release-windows)
configure_file(doc/README-windows.txt ${windows_release}/README.TXT @ONLY NEWLINE_STYLE DOS)
configure_file(LICENSE ${windows_release}/LICENSE.TXT @ONLY NEWLINE_STYLE DOS)
set(windows_files mklaunch.exe README.TXT LICENSE.TXT)
write_list(${windows_release}/files.txt ${windows_files})
# windows_program copies mklaunch.exe there (cmake/WindowsBuild.cmake).
list(TRANSFORM windows_files PREPEND ${windows_release}/ OUTPUT_VARIABLE windows_paths)
add_packed(${MKLAUNCH_WINDOWS_ZIP_FILE} zip ${windows_release} ${windows_release}/files.txt
           ${windows_release}/stage DEPENDS ${windows_paths} ZIP_OPTIONS -9 -X -D)
add_custom_target(mklaunch_windows_zip ALL DEPENDS ${MKLAUNCH_WINDOWS_ZIP_FILE})
add_dependencies(mklaunch_windows_zip windows_program)

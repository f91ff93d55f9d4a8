# The DOS releases, each made by the default build:
# - build/MKLAUNCH.ZIP, the archive DOS users download: the program, its
#   manual, the licence and the FILE_ID.DIZ description;
# - build/freedos/MKLAUNCH.ZIP, the FreeDOS package of the same files with
#   the package description and the sources, in the layout FreeDOS's
#   package tools unpack under %DOSDIR%.
#
# The download archive is written as the unzippers of the DOS era read it:
# 8.3 upper-case names in the root, no extra fields, no data descriptors,
# made under MS-DOS. Info-ZIP's zip writes that with -k (DOS names and
# attributes) and -X (no extra fields); writing to a file, not a pipe, it
# needs no data descriptors.

find_program(ZIP_PROGRAM zip)
if(NOT ZIP_PROGRAM)
  message(FATAL_ERROR "The release archive needs Info-ZIP's zip (Debian package zip)")
endif()

set(release_dir ${PROJECT_BINARY_DIR}/release)
# The manual and the description are kept as LF text; the release has the
# DOS text, CR LF line ends.
configure_file(doc/MKLAUNCH.TXT ${release_dir}/MKLAUNCH.TXT @ONLY NEWLINE_STYLE DOS)
configure_file(doc/FILE_ID.DIZ ${release_dir}/FILE_ID.DIZ @ONLY NEWLINE_STYLE DOS)
configure_file(LICENSE ${release_dir}/LICENSE.TXT @ONLY NEWLINE_STYLE DOS)

set(release_zip ${PROJECT_BINARY_DIR}/MKLAUNCH.ZIP)
add_custom_command(OUTPUT ${release_zip}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:mklaunch_com> ${release_dir}/MKLAUNCH.COM
  COMMAND ${CMAKE_COMMAND} -E rm -f ${release_zip}
  COMMAND ${ZIP_PROGRAM} -q -k -X -D ${release_zip}
          MKLAUNCH.COM MKLAUNCH.TXT LICENSE.TXT FILE_ID.DIZ
  WORKING_DIRECTORY ${release_dir}
  DEPENDS mklaunch_com ${release_dir}/MKLAUNCH.TXT ${release_dir}/LICENSE.TXT
          ${release_dir}/FILE_ID.DIZ
  COMMENT "Packing MKLAUNCH.ZIP"
  VERBATIM)
add_custom_target(mklaunch_zip ALL DEPENDS ${release_zip})

# The FreeDOS package, as FreeDOS's package documentation describes it: a
# ZIP named after the package (8 characters at most) made by Info-ZIP's
# zip -9 -r -k, every path an 8.3 upper-case name:
#   APPINFO/MKLAUNCH.LSM          the package description (DOS text)
#   BIN/MKLAUNCH.COM
#   DOC/MKLAUNCH/MKLAUNCH.TXT     the manual and the licence, as above
#   DOC/MKLAUNCH/LICENSE.TXT
#   SOURCE/MKLAUNCH/SOURCES.ZIP   the source tree, the source archive's files
set(freedos_tree ${PROJECT_BINARY_DIR}/freedos/tree)
set(freedos_zip ${PROJECT_BINARY_DIR}/freedos/MKLAUNCH.ZIP)
configure_file(doc/MKLAUNCH.LSM ${freedos_tree}/APPINFO/MKLAUNCH.LSM @ONLY NEWLINE_STYLE DOS)

set(sources_zip ${freedos_tree}/SOURCE/MKLAUNCH/SOURCES.ZIP)
list(TRANSFORM MKLAUNCH_SOURCE_FILES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE source_paths)
add_custom_command(OUTPUT ${sources_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${freedos_tree}/SOURCE/MKLAUNCH
  COMMAND ${CMAKE_COMMAND} -E rm -f ${sources_zip}
  COMMAND ${ZIP_PROGRAM} -q -9 -X ${sources_zip} ${MKLAUNCH_SOURCE_FILES}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  DEPENDS ${source_paths}
  COMMENT "Packing SOURCES.ZIP"
  VERBATIM)

add_custom_command(OUTPUT ${freedos_zip}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${freedos_tree}/BIN ${freedos_tree}/DOC/MKLAUNCH
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:mklaunch_com> ${freedos_tree}/BIN/MKLAUNCH.COM
  COMMAND ${CMAKE_COMMAND} -E copy ${release_dir}/MKLAUNCH.TXT ${release_dir}/LICENSE.TXT
          ${freedos_tree}/DOC/MKLAUNCH/
  COMMAND ${CMAKE_COMMAND} -E rm -f ${freedos_zip}
  # (SOURCE/ with its slash: a bare SOURCE is a keyword of add_custom_command.)
  COMMAND ${ZIP_PROGRAM} -q -9 -r -k ${freedos_zip} APPINFO BIN DOC SOURCE/
  WORKING_DIRECTORY ${freedos_tree}
  DEPENDS mklaunch_com ${freedos_tree}/APPINFO/MKLAUNCH.LSM ${release_dir}/MKLAUNCH.TXT
          ${release_dir}/LICENSE.TXT ${sources_zip}
  COMMENT "Packing the FreeDOS package freedos/MKLAUNCH.ZIP"
  VERBATIM)
add_custom_target(mklaunch_freedos ALL DEPENDS ${freedos_zip})

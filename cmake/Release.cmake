# The DOS release: build/MKLAUNCH.ZIP with the program, its manual and the
# FILE_ID.DIZ description, as the unzippers of the DOS era read it: 8.3
# upper-case names in the root, no extra fields, no data descriptors, made
# under MS-DOS. Info-ZIP's zip writes that with -k (DOS names and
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

set(release_zip ${PROJECT_BINARY_DIR}/MKLAUNCH.ZIP)
add_custom_command(OUTPUT ${release_zip}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:mklaunch_com> ${release_dir}/MKLAUNCH.COM
  COMMAND ${CMAKE_COMMAND} -E rm -f ${release_zip}
  COMMAND ${ZIP_PROGRAM} -q -k -X -D ${release_zip} MKLAUNCH.COM MKLAUNCH.TXT FILE_ID.DIZ
  WORKING_DIRECTORY ${release_dir}
  DEPENDS mklaunch_com ${release_dir}/MKLAUNCH.TXT ${release_dir}/FILE_ID.DIZ
  COMMENT "Packing MKLAUNCH.ZIP"
  VERBATIM)
add_custom_target(mklaunch_zip ALL DEPENDS ${release_zip})

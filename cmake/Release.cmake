# The DOS releases, each made by the default build:
# - build/MKLNCHvv.ZIP (vv: the version's digits, MKLNCH12.ZIP for 1.2), the
#   archive DOS users download: the program, its manual, the licence and
#   the FILE_ID.DIZ description;
# - build/freedos/MKLAUNCH.ZIP, the FreeDOS package of the same files with
#   the package description and the sources, in the layout FreeDOS's
#   package tools unpack under %DOSDIR%; they take the package's name from
#   the archive's.
#
# The download archive is written as the unzippers of the DOS era read it:
# 8.3 upper-case names in the root, members stored without compression (so
# that PKUNZIP 1.x extracts them too), no extra fields, no data
# descriptors, made under MS-DOS. Info-ZIP's zip writes that with -0, -k
# (DOS names and attributes) and -X (no extra fields); writing to a file,
# not a pipe, it needs no data descriptors.

set(MKLAUNCH_DOS_ARCHIVES OFF)
if(NOT ZIP_PROGRAM)
  message(STATUS "The DOS download and the FreeDOS package are left out: they need "
                 "Info-ZIP's zip (Debian package zip)")
  return()
endif()
set(MKLAUNCH_DOS_ARCHIVES ON)

set(release_dir ${PROJECT_BINARY_DIR}/release)
# The manual and the description are kept as LF text; the release has the
# DOS text, CR LF line ends.
configure_file(doc/MKLAUNCH.TXT ${release_dir}/MKLAUNCH.TXT @ONLY NEWLINE_STYLE DOS)
configure_file(doc/FILE_ID.DIZ ${release_dir}/FILE_ID.DIZ @ONLY NEWLINE_STYLE DOS)
configure_file(LICENSE ${release_dir}/LICENSE.TXT @ONLY NEWLINE_STYLE DOS)

set(release_files MKLAUNCH.COM MKLAUNCH.TXT LICENSE.TXT FILE_ID.DIZ)
write_list(${release_dir}/files.txt ${release_files})
set(release_zip ${PROJECT_BINARY_DIR}/${MKLAUNCH_DOS_ZIP_NAME})
add_custom_command(OUTPUT ${release_dir}/MKLAUNCH.COM
  COMMAND ${CMAKE_COMMAND} -E copy ${MKLAUNCH_COM_FILE} ${release_dir}/MKLAUNCH.COM
  DEPENDS ${MKLAUNCH_COM_FILE} dos_programs
  VERBATIM)
list(TRANSFORM release_files PREPEND ${release_dir}/ OUTPUT_VARIABLE release_paths)
add_packed(${release_zip} zip ${release_dir} ${release_dir}/files.txt ${release_dir}/stage
           DEPENDS ${release_paths} ZIP_OPTIONS -0 -k -X -D)
add_custom_target(mklaunch_zip ALL DEPENDS ${release_zip})

# The FreeDOS package, as FreeDOS's package documentation describes it: a
# ZIP named after the package (8 characters at most), every path an 8.3
# upper-case name:
#   APPINFO/MKLAUNCH.LSM          the package description (DOS text)
#   BIN/MKLAUNCH.COM
#   DOC/MKLAUNCH/LICENSE.TXT      the licence and the manual, as above
#   DOC/MKLAUNCH/MKLAUNCH.TXT
#   SOURCE/MKLAUNCH/SOURCES.ZIP   the source tree, the source archive's files
# Its installers skip directory entries, so there are none.
set(freedos_tree ${PROJECT_BINARY_DIR}/freedos/tree)
set(freedos_zip ${PROJECT_BINARY_DIR}/freedos/MKLAUNCH.ZIP)
configure_file(doc/MKLAUNCH.LSM ${freedos_tree}/APPINFO/MKLAUNCH.LSM @ONLY NEWLINE_STYLE DOS)

set(sources_zip ${freedos_tree}/SOURCE/MKLAUNCH/SOURCES.ZIP)
add_packed(${sources_zip} zip ${PROJECT_SOURCE_DIR} ${MKLAUNCH_SOURCE_LIST}
           ${PROJECT_BINARY_DIR}/freedos/sources-stage DEPENDS ${MKLAUNCH_SOURCE_DIGEST}
           ZIP_OPTIONS -9 -X -D)

set(freedos_files APPINFO/MKLAUNCH.LSM BIN/MKLAUNCH.COM DOC/MKLAUNCH/LICENSE.TXT
    DOC/MKLAUNCH/MKLAUNCH.TXT SOURCE/MKLAUNCH/SOURCES.ZIP)
write_list(${PROJECT_BINARY_DIR}/freedos/files.txt ${freedos_files})
add_custom_command(OUTPUT ${freedos_tree}/BIN/MKLAUNCH.COM ${freedos_tree}/DOC/MKLAUNCH/LICENSE.TXT
                          ${freedos_tree}/DOC/MKLAUNCH/MKLAUNCH.TXT
  COMMAND ${CMAKE_COMMAND} -E make_directory ${freedos_tree}/BIN ${freedos_tree}/DOC/MKLAUNCH
  COMMAND ${CMAKE_COMMAND} -E copy ${MKLAUNCH_COM_FILE} ${freedos_tree}/BIN/MKLAUNCH.COM
  COMMAND ${CMAKE_COMMAND} -E copy ${release_dir}/MKLAUNCH.TXT ${release_dir}/LICENSE.TXT
          ${freedos_tree}/DOC/MKLAUNCH/
  DEPENDS ${MKLAUNCH_COM_FILE} dos_programs ${release_dir}/MKLAUNCH.TXT ${release_dir}/LICENSE.TXT
  VERBATIM)
list(TRANSFORM freedos_files PREPEND ${freedos_tree}/ OUTPUT_VARIABLE freedos_paths)
add_packed(${freedos_zip} zip ${freedos_tree} ${PROJECT_BINARY_DIR}/freedos/files.txt
           ${PROJECT_BINARY_DIR}/freedos/stage DEPENDS ${freedos_paths}
           ZIP_OPTIONS -9 -k -X -D)
add_custom_target(mklaunch_freedos ALL DEPENDS ${freedos_zip})
add_dependencies(mklaunch_freedos source_list)

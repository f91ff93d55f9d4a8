# What "cmake --install" puts where:
#   bin/mklaunch
#   share/man/man1/mklaunch.1.gz
#   share/doc/mklaunch/MKLAUNCH.TXT   the DOS manual, and LICENSE
#   share/mklaunch/MKLAUNCH.COM and the DOS download archive (with the DOS program)
# and, for the Debian package only (component "debian", which a plain
# install leaves out):
#   share/doc/mklaunch/copyright      machine-readable, from LICENSE
#   share/doc/mklaunch/changelog.gz   in Debian's format
include(GNUInstallDirs)

find_program(GZIP_PROGRAM gzip)
if(NOT GZIP_PROGRAM)
  message(FATAL_ERROR "The manual page and changelog are installed gzipped: gzip is needed")
endif()

# gzip -9n, as Debian asks: the smallest file, and no name or time stamp in it,
# so that the same sources give the same bytes.
function(add_gzipped target source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# The manual page names the DOS program where this prefix installs it.
set(MKLAUNCH_DOS_DIR ${CMAKE_INSTALL_FULL_DATADIR}/mklaunch)
set(MKLAUNCH_DOS_PROGRAM ${MKLAUNCH_DOS_DIR}/MKLAUNCH.COM)
set(MKLAUNCH_DOS_ARCHIVE ${MKLAUNCH_DOS_DIR}/${MKLAUNCH_DOS_ZIP_NAME})
configure_file(doc/mklaunch.1 ${PROJECT_BINARY_DIR}/mklaunch.1 @ONLY)
add_gzipped(mklaunch_man ${PROJECT_BINARY_DIR}/mklaunch.1 ${PROJECT_BINARY_DIR}/mklaunch.1.gz)
add_gzipped(mklaunch_changelog ${PROJECT_SOURCE_DIR}/doc/changelog
            ${PROJECT_BINARY_DIR}/changelog.gz)
configure_file(doc/MKLAUNCH.TXT ${PROJECT_BINARY_DIR}/doc/MKLAUNCH.TXT @ONLY)

# The licence in Debian's machine-readable copyright format, from LICENSE:
# the holders, and the permission text with each line indented and each
# empty one a dot.
file(READ LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holders "${licence}")
set(MKLAUNCH_COPYRIGHT "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" permission "${licence}")
string(REGEX REPLACE "\n+$" "" permission "${permission}")
string(REPLACE "\n\n" "\n.\n" permission "${permission}")
string(REPLACE "\n" "\n " permission "${permission}")
set(MKLAUNCH_LICENCE_TEXT " ${permission}")
configure_file(doc/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

install(TARGETS mklaunch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/mklaunch.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/doc/MKLAUNCH.TXT DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence as it stands, for installs other than Debian's, whose
# copyright file holds it.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
if(MKLAUNCH_DOS_BUILT)
  install(FILES ${MKLAUNCH_COM_FILE} ${PROJECT_BINARY_DIR}/${MKLAUNCH_DOS_ZIP_NAME}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mklaunch)
endif()

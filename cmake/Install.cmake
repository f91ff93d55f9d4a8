# What "cmake --install" puts where, and so what the Debian package holds:
#   bin/mklaunch
#   share/man/man1/mklaunch.1.gz
#   share/doc/mklaunch/copyright and changelog.gz
#   share/mklaunch/MKLAUNCH.COM and MKLAUNCH.ZIP (with the DOS program)
#   share/lintian/overrides/mklaunch (when the program is linked statically)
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
set(MKLAUNCH_DOS_ARCHIVE ${MKLAUNCH_DOS_DIR}/MKLAUNCH.ZIP)
configure_file(doc/mklaunch.1 ${PROJECT_BINARY_DIR}/mklaunch.1 @ONLY)
add_gzipped(mklaunch_man ${PROJECT_BINARY_DIR}/mklaunch.1 ${PROJECT_BINARY_DIR}/mklaunch.1.gz)
add_gzipped(mklaunch_changelog ${PROJECT_SOURCE_DIR}/doc/changelog
            ${PROJECT_BINARY_DIR}/changelog.gz)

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
install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(MKLAUNCH_STATIC_PROGRAM)
  install(FILES doc/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME mklaunch)
endif()
if(MKLAUNCH_DOS)
  install(FILES $<TARGET_FILE:mklaunch_com> ${PROJECT_BINARY_DIR}/MKLAUNCH.ZIP
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mklaunch)
endif()

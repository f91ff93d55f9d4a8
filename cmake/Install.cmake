# What "cmake --install" puts where:
#   bin/mklaunch
#   share/man/man1/mklaunch.1.gz      (mklaunch.1 where gzip is missing)
#   share/doc/mklaunch/MKLAUNCH.TXT   the DOS manual, and LICENSE
#   share/mklaunch/MKLAUNCH.COM and the DOS download archive (with the DOS program)
# and, for the Debian package only (component "debian", which a plain
# install leaves out):
#   share/doc/mklaunch/copyright      machine-readable, from LICENSE
#   share/doc/mklaunch/changelog.gz   in Debian's format
include(GNUInstallDirs)

if(NOT GZIP_PROGRAM)
  message(STATUS "The manual page and the changelog are installed uncompressed: "
                 "gzip is missing (Debian package gzip)")
endif()

# The manual page names the DOS program where it is installed, so it is
# written when it is installed, for the prefix installed to: that of
# "cmake --install --prefix", or the Debian package's /usr. See
# cmake/InstallManPage.cmake.
install(CODE "
  set(MKLAUNCH_PAGE_TEMPLATE [[${PROJECT_SOURCE_DIR}/doc/mklaunch.1]])
  set(MKLAUNCH_PAGE_STAGE [[${PROJECT_BINARY_DIR}/install-page]])
  set(MKLAUNCH_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
  set(MKLAUNCH_MANDIR [[${CMAKE_INSTALL_MANDIR}]])
  set(MKLAUNCH_DOS_ZIP_NAME [[${MKLAUNCH_DOS_ZIP_NAME}]])
  set(MKLAUNCH_RELEASE_DATE [[${MKLAUNCH_RELEASE_DATE}]])
  set(PROJECT_VERSION [[${PROJECT_VERSION}]])
  set(MKLAUNCH_COPYRIGHT_LINE [[${MKLAUNCH_COPYRIGHT_LINE}]])
  set(GZIP_PROGRAM [[${GZIP_PROGRAM}]])
  include([[${PROJECT_SOURCE_DIR}/cmake/InstallManPage.cmake]])
")

# The page in the build tree too, for the prefix configured, so that
# "man build/mklaunch.1" reads it before anything is installed.
if(IS_ABSOLUTE "${CMAKE_INSTALL_DATADIR}")
  set(datadir ${CMAKE_INSTALL_DATADIR})
else()
  set(datadir ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR})
endif()
include(cmake/ManPagePaths.cmake)
configure_file(doc/mklaunch.1 ${PROJECT_BINARY_DIR}/mklaunch.1 @ONLY)

set(changelog ${PROJECT_SOURCE_DIR}/doc/changelog)
if(GZIP_PROGRAM)
  # gzip -9n, as Debian asks: the smallest file, and no name or time stamp
  # in it, so that the same sources give the same bytes.
  set(changelog ${PROJECT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/doc/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/changelog
    COMMENT "Compressing ${changelog}")
  add_custom_target(mklaunch_changelog ALL DEPENDS ${changelog})
endif()
configure_file(doc/MKLAUNCH.TXT ${PROJECT_BINARY_DIR}/doc/MKLAUNCH.TXT @ONLY)

# The licence in Debian's machine-readable copyright format, from LICENSE:
# the holders, and the permission text with each line indented and each
# empty one a dot.
string(REGEX REPLACE "^.*Copyright [^\n]*\n\n" "" permission "${MKLAUNCH_LICENCE}")
string(REGEX REPLACE "\n+$" "" permission "${permission}")
string(REPLACE "\n\n" "\n.\n" permission "${permission}")
string(REPLACE "\n" "\n " permission "${permission}")
set(MKLAUNCH_LICENCE_TEXT " ${permission}")
configure_file(doc/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)

install(TARGETS mklaunch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/doc/MKLAUNCH.TXT DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence as it stands, for installs other than Debian's, whose
# copyright file holds it.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
install(FILES ${PROJECT_BINARY_DIR}/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
if(MKLAUNCH_DOS_BUILT)
  install(FILES ${MKLAUNCH_COM_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/mklaunch)
endif()
if(MKLAUNCH_DOS_ARCHIVES)
  install(FILES ${PROJECT_BINARY_DIR}/${MKLAUNCH_DOS_ZIP_NAME}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/mklaunch)
endif()

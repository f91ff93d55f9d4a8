# CPack: the source archive and the Debian package.
#   cmake --build build --target package_source   build/mklaunch-VERSION.tar.gz
#   cmake --build build --target package          build/mklaunch_VERSION_ARCH.deb
# The Debian package holds what the install rules put under /usr.

set(CPACK_PACKAGE_NAME mklaunch)
set(CPACK_PACKAGE_VENDOR "the mklaunch authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "write a DOS batch file that opens one file in the viewer korvid")
# Debian shows the extended description as it stands: lines of at most
# 80 characters, a paragraph break as an empty line.
set(CPACK_PACKAGE_DESCRIPTION [=[
mklaunch writes PROCESS.BAT, a seven-line DOS batch file that changes to
a file's drive and directory, starts the viewer korvid on it and changes
back. Told which host folder DOSBox mounts as which drive
(mklaunch -m C:~/dos), it prepares such scripts for DOSBox.

The package also holds MKLAUNCH.COM, the same program for MS-DOS, FreeDOS
and DOSBox (386 or later), and MKLAUNCH.ZIP, its DOS release with the DOS
manual, in /usr/share/mklaunch.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME mklaunch-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES ${MKLAUNCH_SOURCE_IGNORE})

set(CPACK_GENERATOR DEB)
configure_file(cmake/CPackOptions.cmake.in ${PROJECT_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackOptions.cmake)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MKLAUNCH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # none when static; libc6 when not
set(CPACK_DEBIAN_PACKAGE_SUGGESTS dosbox)

include(CPack)

# CPack: the Debian package, of what the install rules put under /usr
# (CPACK_PACKAGING_INSTALL_PREFIX, whatever CMAKE_INSTALL_PREFIX is), and
# the Debian files of the "debian" component:
#   cmake --build build --target package      build/mklaunch_VERSION_ARCH.deb
# The manual page is written as it is installed, so it names the paths the
# package has. (The source archive is the "dist" target's; CPack's would
# pack whatever lies in the source folder, with its times and owners.)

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
back. It reads the drives from DOSBox's configuration and prepares such
scripts for DOSBox, refusing what DOSBox could not follow.

The package also holds MKLAUNCH.COM, the same program for MS-DOS, FreeDOS
and DOSBox (386 or later), and its DOS download archive with the DOS
manual, in /usr/share/mklaunch.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_SOURCE_GENERATOR "")

set(CPACK_GENERATOR DEB)
configure_file(cmake/CPackOptions.cmake.in ${PROJECT_BINARY_DIR}/CPackOptions.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackOptions.cmake)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr CACHE PATH "Where the Debian package installs")
# One package of the programs, the documents and the Debian files.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified debian)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MKLAUNCH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS dosbox)

include(CPack)

# Installs the manual page, run by "cmake --install" (cmake/Install.cmake
# sets the MKLAUNCH_* values it takes): written for the prefix installed to
# (CMAKE_INSTALL_PREFIX here is that prefix, and DESTDIR is honoured), so
# that its FILES names the DOS program where this install puts it, and
# compressed with gzip -9n where gzip is there.
if(IS_ABSOLUTE "${MKLAUNCH_DATADIR}")
  set(datadir ${MKLAUNCH_DATADIR})
else()
  set(datadir ${CMAKE_INSTALL_PREFIX}/${MKLAUNCH_DATADIR})
endif()
include(${CMAKE_CURRENT_LIST_DIR}/ManPagePaths.cmake)
file(REMOVE_RECURSE ${MKLAUNCH_PAGE_STAGE})
configure_file(${MKLAUNCH_PAGE_TEMPLATE} ${MKLAUNCH_PAGE_STAGE}/mklaunch.1 @ONLY)
set(page ${MKLAUNCH_PAGE_STAGE}/mklaunch.1)
if(GZIP_PROGRAM)
  execute_process(COMMAND ${GZIP_PROGRAM} -9 -n -c ${page} OUTPUT_FILE ${page}.gz
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip failed (${failed}) on ${page}")
  endif()
  set(page ${page}.gz)
endif()
if(IS_ABSOLUTE "${MKLAUNCH_MANDIR}")
  set(mandir ${MKLAUNCH_MANDIR})
else()
  set(mandir ${CMAKE_INSTALL_PREFIX}/${MKLAUNCH_MANDIR})
endif()
file(INSTALL ${page} DESTINATION ${mandir}/man1)

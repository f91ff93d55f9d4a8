# The project's files, as the source archive and the FreeDOS package's
# SOURCES.ZIP hold them. In a git checkout where git works
# (MKLAUNCH_GIT_CHECKOUT) they are its tracked files, which every build
# lists (cmake/ListSources.cmake, from cmake/Archives.cmake), so that
# configure never has to run again for them. Elsewhere, as in an unpacked
# source archive, they are every file but the build folder's, found here:
# MKLAUNCH_SOURCE_FILES, paths from the source folder, sorted.

find_package(Git QUIET)
set(MKLAUNCH_SOURCE_FILES)
set(MKLAUNCH_GIT_CHECKOUT OFF)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} ls-files
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(STATUS "git cannot list the tracked files; the source lists take every file")
  else()
    set(MKLAUNCH_GIT_CHECKOUT ON)
  endif()
endif()
if(NOT MKLAUNCH_GIT_CHECKOUT)
  file(GLOB_RECURSE MKLAUNCH_SOURCE_FILES LIST_DIRECTORIES false CONFIGURE_DEPENDS
       RELATIVE ${PROJECT_SOURCE_DIR} "${PROJECT_SOURCE_DIR}/*")
  list(FILTER MKLAUNCH_SOURCE_FILES EXCLUDE REGEX "^\\.git(/|$)")
  # The build folder, whatever its name, when it lies in the source folder.
  file(RELATIVE_PATH build_folder ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  if(NOT build_folder MATCHES "^\\.\\./" AND NOT build_folder STREQUAL "")
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" build_pattern "${build_folder}")
    list(FILTER MKLAUNCH_SOURCE_FILES EXCLUDE REGEX "^${build_pattern}/")
  endif()
endif()
list(SORT MKLAUNCH_SOURCE_FILES)

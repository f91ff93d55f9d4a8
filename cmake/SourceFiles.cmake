# The project's files, as the source archive and the FreeDOS package's
# SOURCES.ZIP hold them: MKLAUNCH_SOURCE_FILES, paths from the source
# folder, sorted, as configure finds them. In a git checkout (then
# MKLAUNCH_GIT_INDEX names git's index) they are the tracked files that are
# there, and every build lists them again for the archives
# (cmake/Archives.cmake), without configuring again; in an unpacked source
# archive, every file but the build folder's.

find_package(Git QUIET)
set(MKLAUNCH_SOURCE_FILES)
set(MKLAUNCH_GIT_INDEX)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
  execute_process(COMMAND ${GIT_EXECUTABLE} -c core.quotepath=off ls-files
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE tracked ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} -c core.quotepath=off ls-files --deleted
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE deleted ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(failed)
    message(STATUS "git cannot list the tracked files; the source lists take every file")
  else()
    string(REGEX REPLACE "\n$" "" tracked "${tracked}")
    string(REPLACE "\n" ";" MKLAUNCH_SOURCE_FILES "${tracked}")
    string(REGEX REPLACE "\n$" "" deleted "${deleted}")
    string(REPLACE "\n" ";" deleted "${deleted}")
    if(deleted)
      list(REMOVE_ITEM MKLAUNCH_SOURCE_FILES ${deleted})
    endif()
    set(MKLAUNCH_GIT_INDEX ${git_dir}/index)
  endif()
endif()
if(NOT MKLAUNCH_SOURCE_FILES)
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

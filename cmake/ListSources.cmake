# Keeps the list of the project's files and a digest of their contents up
# to date, for the archives to be packed from and made again only when
# either changes: run by every build with cmake -P and
#   -DSOURCE=<the source folder> -DLIST=<file> -DDIGEST=<file>
#   -DGIT=<git>   in a git checkout: LIST is remade from its tracked files;
#                 elsewhere configure wrote it
# Each file is written through a .new copy and copied only when it
# changes, so that a touched file, or a "git status" that rewrites git's
# index, leaves both as they were.

# Copies text to file only where it differs from what file holds.
function(write_if_different file text)
  file(WRITE ${file}.new "${text}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file}.new ${file})
endfunction()

if(GIT)
  execute_process(COMMAND ${GIT} -c core.quotepath=off ls-files
                  WORKING_DIRECTORY ${SOURCE}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE tracked ERROR_VARIABLE said)
  if(failed)
    message(FATAL_ERROR "git cannot list the tracked files: ${said}")
  endif()
  execute_process(COMMAND ${GIT} -c core.quotepath=off ls-files --deleted
                  WORKING_DIRECTORY ${SOURCE}
                  OUTPUT_VARIABLE deleted ERROR_QUIET)
  string(REGEX REPLACE "\n$" "" tracked "${tracked}")
  string(REPLACE "\n" ";" files "${tracked}")
  string(REGEX REPLACE "\n$" "" deleted "${deleted}")
  string(REPLACE "\n" ";" deleted "${deleted}")
  if(deleted)
    list(REMOVE_ITEM files ${deleted})
  endif()
  list(SORT files)
  string(REPLACE ";" "\n" lines "${files}")
  write_if_different(${LIST} "${lines}\n")
else()
  file(STRINGS ${LIST} files)
endif()

set(digests "")
foreach(path IN LISTS files)
  file(SHA256 ${SOURCE}/${path} digest)
  string(APPEND digests "${digest}  ${path}\n")
endforeach()
write_if_different(${DIGEST} "${digests}")

# Writes the tracked files of a git checkout, one a line, sorted, to LIST:
# run with cmake -P and -DSOURCE=<the checkout> -DGIT=<git> -DLIST=<file>.
# The list is written through LIST.new and copied only when it changes, so
# that what depends on it (the archives) is made again only then.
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
file(WRITE ${LIST}.new "${lines}\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LIST}.new ${LIST})

# The source tree as the source archive and the FreeDOS package's
# SOURCES.ZIP hold it: every file under the source folder but version
# control, build folders and editor leftovers. CPack's source generator
# takes MKLAUNCH_SOURCE_IGNORE as it is; MKLAUNCH_SOURCE_FILES lists the
# same files by path from the source folder.

# The patterns are anchored at the source folder, so that a checkout that
# itself lies under a folder named build is still packed.
string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" source_root "${PROJECT_SOURCE_DIR}")
set(filter_patterns
    "^${source_root}/\\.git(/|$)"
    "^${source_root}/build[^/]*(/|$)"
    "^${source_root}/\\.cache(/|$)"
    "~$"
    "\\.swp$"
    "/\\.#")
# CPack reads the patterns back from a generated file, which takes one
# level of escaping more.
set(MKLAUNCH_SOURCE_IGNORE)
foreach(pattern IN LISTS filter_patterns)
  string(REPLACE "\\" "\\\\" pattern "${pattern}")
  list(APPEND MKLAUNCH_SOURCE_IGNORE "${pattern}")
endforeach()

# Takes out of the list in list_var every path an ignore pattern matches.
macro(drop_ignored list_var)
  foreach(pattern IN LISTS filter_patterns)
    list(FILTER ${list_var} EXCLUDE REGEX "${pattern}")
  endforeach()
endmacro()

# Top-level entries first, so that the build folders are never walked.
file(GLOB top_entries LIST_DIRECTORIES true CONFIGURE_DEPENDS
     "${PROJECT_SOURCE_DIR}/*" "${PROJECT_SOURCE_DIR}/.*")
drop_ignored(top_entries)
set(source_paths)
foreach(entry IN LISTS top_entries)
  if(IS_DIRECTORY "${entry}")
    file(GLOB_RECURSE files LIST_DIRECTORIES false CONFIGURE_DEPENDS "${entry}/*")
    list(APPEND source_paths ${files})
  else()
    list(APPEND source_paths "${entry}")
  endif()
endforeach()
drop_ignored(source_paths)

list(TRANSFORM source_paths REPLACE "^${source_root}/" "" OUTPUT_VARIABLE MKLAUNCH_SOURCE_FILES)
list(SORT MKLAUNCH_SOURCE_FILES)

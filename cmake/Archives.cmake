# Archives packed the same way wherever they are made: every member with
# the time MKLAUNCH_EPOCH (MKLAUNCH_PACK_STAMP as a date), in a fixed order (cmake/PackFiles.cmake), and
# the source archive, made by the default build and the "dist" target:
#   build/mklaunch-VERSION.tar.gz   the project's files under mklaunch-VERSION/
#
# The time is SOURCE_DATE_EPOCH where the builder sets it, as Debian's and
# the reproducible-builds builders do, and else midnight (UTC) of the
# release date.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(MKLAUNCH_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  # Days from 1970-01-01 to the release date, by the civil calendar.
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${MKLAUNCH_RELEASE_DATE}")
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
       "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR MKLAUNCH_EPOCH "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
endif()

# The same time as a UTC date and time, "YYYYmmddHHMM.SS" as touch takes
# it, for the packer and the tests that read the archives' times: CMake's
# string(TIMESTAMP) turns SOURCE_DATE_EPOCH into a date, so it is set to
# the epoch for that call.
set(environment_epoch "$ENV{SOURCE_DATE_EPOCH}")
set(ENV{SOURCE_DATE_EPOCH} ${MKLAUNCH_EPOCH})
string(TIMESTAMP MKLAUNCH_PACK_STAMP "%Y%m%d%H%M.%S" UTC)
if(environment_epoch STREQUAL "")
  unset(ENV{SOURCE_DATE_EPOCH})
else()
  set(ENV{SOURCE_DATE_EPOCH} ${environment_epoch})
endif()

# The packers. Each archive is left out, with a note, where its packer is
# missing: the source archive needs GNU tar and gzip, the DOS releases
# Info-ZIP's zip.
find_program(GZIP_PROGRAM gzip)
find_program(TAR_PROGRAM tar)
find_program(ZIP_PROGRAM zip)
set(MKLAUNCH_GNU_TAR OFF)
if(TAR_PROGRAM)
  execute_process(COMMAND ${TAR_PROGRAM} --version OUTPUT_VARIABLE tar_version ERROR_QUIET)
  if(tar_version MATCHES "GNU tar")
    set(MKLAUNCH_GNU_TAR ON)
  endif()
endif()

# add_packed(<output> <kind> <root> <list file> <stage> <depends>... [ZIP_OPTIONS <options>...])
function(add_packed output kind root list stage)
  cmake_parse_arguments(PARSE_ARGV 5 arg "" "" "DEPENDS;ZIP_OPTIONS")
  string(REPLACE ";" "," zip_options "${arg_ZIP_OPTIONS}")
  get_filename_component(name ${output} NAME)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DKIND=${kind} -DOUTPUT=${output} -DROOT=${root} -DLIST=${list}
            -DSTAGE=${stage} -DTOP=mklaunch-${PROJECT_VERSION} -DSTAMP=${MKLAUNCH_PACK_STAMP}
            -DZIP=${ZIP_PROGRAM} -DZIP_OPTIONS=${zip_options} -DTAR=${TAR_PROGRAM}
            -DGZIP=${GZIP_PROGRAM}
            -P ${PROJECT_SOURCE_DIR}/cmake/PackFiles.cmake
    DEPENDS ${list} ${arg_DEPENDS} ${PROJECT_SOURCE_DIR}/cmake/PackFiles.cmake
    COMMENT "Packing ${name}"
    VERBATIM)
endfunction()

# Writes the paths in the list variable, one a line, to file.
function(write_list file)
  string(REPLACE ";" "\n" lines "${ARGN}")
  file(WRITE ${file}.new "${lines}\n")
  configure_file(${file}.new ${file} COPYONLY)  # touched only when it changes
endfunction()

# The project's files, listed for the packers, with a digest of their
# contents: both kept by a step of every build (cmake/ListSources.cmake)
# that touches each only when it changes, so that the archives are packed
# again when a file is added, removed or changed, and not when one is
# only touched or git's index rewritten. Configure never has to run again
# for it. Outside a git checkout the list is configure's.
set(MKLAUNCH_SOURCE_LIST ${PROJECT_BINARY_DIR}/source-files.txt)
set(MKLAUNCH_SOURCE_DIGEST ${PROJECT_BINARY_DIR}/source-files.sha256)
set(listed ${MKLAUNCH_SOURCE_DIGEST})
set(git_option)
if(MKLAUNCH_GIT_CHECKOUT)
  list(APPEND listed ${MKLAUNCH_SOURCE_LIST})
  set(git_option -DGIT=${GIT_EXECUTABLE})
else()
  write_list(${MKLAUNCH_SOURCE_LIST} ${MKLAUNCH_SOURCE_FILES})
endif()
add_custom_target(source_list ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} ${git_option}
          -DLIST=${MKLAUNCH_SOURCE_LIST} -DDIGEST=${MKLAUNCH_SOURCE_DIGEST}
          -P ${PROJECT_SOURCE_DIR}/cmake/ListSources.cmake
  BYPRODUCTS ${listed}
  COMMENT "Listing the project's files"
  VERBATIM)

set(MKLAUNCH_SOURCE_ARCHIVE OFF)
if(MKLAUNCH_GNU_TAR AND GZIP_PROGRAM)
  set(MKLAUNCH_SOURCE_ARCHIVE ON)
  set(source_archive ${PROJECT_BINARY_DIR}/mklaunch-${PROJECT_VERSION}.tar.gz)
  add_packed(${source_archive} tar ${PROJECT_SOURCE_DIR} ${MKLAUNCH_SOURCE_LIST}
             ${PROJECT_BINARY_DIR}/dist-stage DEPENDS ${MKLAUNCH_SOURCE_DIGEST})
  add_custom_target(dist ALL DEPENDS ${source_archive})
  add_dependencies(dist source_list)
else()
  message(STATUS "The source archive is left out: it needs GNU tar and gzip "
                 "(Debian packages tar and gzip)")
endif()

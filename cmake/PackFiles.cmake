# Packs a list of files reproducibly: run with cmake -P and
#   -DKIND=zip|tar     the archive's format (tar: gzipped, for the source archive)
#   -DOUTPUT=<file>    the archive to write
#   -DROOT=<folder>    where the listed files are
#   -DLIST=<file>      their paths from ROOT, one a line, in the order to pack
#   -DSTAGE=<folder>   a scratch folder for the copies that are packed
#   -DTOP=<name>       (tar) the folder the archive holds them in
#   -DSTAMP=<time>     the time every member carries, "YYYYmmddHHMM.SS" in UTC
#   -DZIP=<program> -DZIP_OPTIONS=<a,b>   (zip) Info-ZIP's zip and its options
#   -DTAR=<program> -DGZIP=<program>      (tar) GNU tar and gzip
#
# Every member gets the same time, permissions 0644 (0755 where the owner
# may run it), the listed order and no owner, so that the same files give
# the same bytes wherever and whenever they are packed.
# Runs a command, and stops the build with its words if it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed ERROR_VARIABLE said ${run_options})
  if(failed)
    message(FATAL_ERROR "${ARGV0} failed (${failed}): ${said}")
  endif()
endfunction()

file(STRINGS ${LIST} files)
string(REPLACE "," ";" ZIP_OPTIONS "${ZIP_OPTIONS}")
set(into ${STAGE})
if(KIND STREQUAL "tar")
  set(into ${STAGE}/${TOP})
endif()
file(REMOVE_RECURSE ${STAGE})
foreach(path IN LISTS files)
  configure_file(${ROOT}/${path} ${into}/${path} COPYONLY)
endforeach()
run(chmod -R u+rwX,go=rX ${STAGE})
run(${CMAKE_COMMAND} -E env TZ=UTC find ${STAGE} -exec touch -h -t ${STAMP} {} +)
file(REMOVE ${OUTPUT})
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${output_dir})
if(KIND STREQUAL "zip")
  set(run_options WORKING_DIRECTORY ${STAGE})
  run(${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -q ${ZIP_OPTIONS} ${OUTPUT} ${files})
else()
  list(TRANSFORM files PREPEND ${TOP}/)
  string(REPLACE ";" "\n" names "${files}")
  file(WRITE ${STAGE}.names "${names}\n")
  set(run_options WORKING_DIRECTORY ${STAGE} OUTPUT_FILE ${OUTPUT})
  run(${TAR} --format=gnu --owner=0 --group=0 --numeric-owner --no-recursion -cf -
      -T ${STAGE}.names COMMAND ${GZIP} -9 -n)
endif()

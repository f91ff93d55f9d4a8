# The paths that the manual page names, for the DOS program installed in
# datadir (the data folder of the prefix the page is written for), set as
# the page's template takes them.
set(MKLAUNCH_DOS_DIR ${datadir}/mklaunch)
set(MKLAUNCH_DOS_PROGRAM ${MKLAUNCH_DOS_DIR}/MKLAUNCH.COM)
set(MKLAUNCH_DOS_ARCHIVE ${MKLAUNCH_DOS_DIR}/${MKLAUNCH_DOS_ZIP_NAME})
# The paths as troff text: a '-' as "\-", which no line breaks after; and,
# where FILES names them in running text, "\:" after each '/', where a line
# may break without a hyphen, so that a long prefix still fits, each part
# after it kept from hyphenation by "\%".
foreach(path MKLAUNCH_DOS_DIR MKLAUNCH_DOS_PROGRAM MKLAUNCH_DOS_ARCHIVE)
  string(REPLACE "-" "\\-" ${path} "${${path}}")
endforeach()
foreach(path MKLAUNCH_DOS_PROGRAM MKLAUNCH_DOS_ARCHIVE)
  string(REPLACE "/" "/\\:\\%" ${path} "${${path}}")
endforeach()

# cmake -DPROGRAM=torvex -DFOLDERS=folder;... -P names_no_folder.cmake
# Fails if a text in the program's bytes holds the path of one of the
# folders: a program built with the folders mapped (TORVEX_FILE_PREFIX_MAP)
# must not depend on where it was built.
foreach(folder IN LISTS FOLDERS)
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" pattern "${folder}")
  file(STRINGS ${PROGRAM} found REGEX "${pattern}")
  if(found)
    list(GET found 0 first)
    message(FATAL_ERROR "${PROGRAM} names the folder ${folder}: ${first}")
  endif()
endforeach()
message(STATUS "${PROGRAM} names none of: ${FOLDERS}")

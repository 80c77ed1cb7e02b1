# cmake -DNM=nm -DPROGRAM=torvex -DPATTERN=regex -DWHAT=words -P no_imports.cmake
# cmake -DNM=nm -DOBJECTS_FILE=list -DPATTERN=regex -DWHAT=words -P no_imports.cmake
#
# With PROGRAM, fails if the program takes a function whose whole name
# matches PATTERN from a shared library; WHAT names those functions in the
# messages. A program that takes nothing from a shared library is static:
# its C library is inside it, so its imports tell nothing, and the check
# fails rather than pass on it.
#
# With OBJECTS_FILE, a file that names object files and archives one a line
# (the project's own, that a program is linked from), fails if any of them
# calls such a function (nm -u): the check of a static program, made before
# its link adds the C library.
if(DEFINED OBJECTS_FILE)
  file(STRINGS ${OBJECTS_FILE} objects)
  if(NOT objects)
    message(FATAL_ERROR "${OBJECTS_FILE} names no object file")
  endif()
  execute_process(COMMAND ${NM} -u ${objects}
    RESULT_VARIABLE status OUTPUT_VARIABLE undefined ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${OBJECTS_FILE}: ${errors}")
  endif()
  # Given more than one file, nm names each file and archive member
  # ("file.o:") before its undefined symbols.
  set(found "")
  list(GET objects 0 member)
  get_filename_component(member "${member}" NAME)
  string(REPLACE "\n" ";" lines "${undefined}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^(.*):$")
      get_filename_component(member "${CMAKE_MATCH_1}" NAME)
    elseif(line MATCHES "^[ \t]+[Uw][ \t]+(${PATTERN})$")
      list(APPEND found "${member} calls ${CMAKE_MATCH_1}")
    endif()
  endforeach()
  if(found)
    list(REMOVE_DUPLICATES found)
    string(JOIN "\n  " found ${found})
    message(FATAL_ERROR "a ${WHAT} function is called:\n  ${found}")
  endif()
  list(LENGTH objects count)
  message(STATUS "no ${WHAT} calls in the ${count} object files and archives")
  return()
endif()

execute_process(COMMAND ${NM} -D --undefined-only ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE imports ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${PROGRAM}: ${errors}")
endif()
if(NOT imports MATCHES "[ \t]U[ \t]")
  # Indented, so that the message is not rewrapped.
  message(FATAL_ERROR "${PROGRAM}:\n"
    "  imports nothing from a shared library: a static program, whose\n"
    "  objects are to be checked instead (OBJECTS_FILE)")
endif()
string(REGEX MATCHALL "[ \t](${PATTERN})(@[^\n]*)?\n" found "${imports}\n")
if(found)
  list(TRANSFORM found STRIP)
  message(FATAL_ERROR "${PROGRAM} imports ${found}")
endif()
message(STATUS "no ${WHAT} imports among:\n${imports}")

# cmake -DNM=nm -DPROGRAM=torvex -DPATTERN=regex -DWHAT=words -P no_imports.cmake
# Fails if the program takes a function whose whole name matches PATTERN
# from a shared library; WHAT names those functions in the messages.
execute_process(COMMAND ${NM} -D --undefined-only ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE imports ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "[ \t](${PATTERN})(@[^\n]*)?\n" found "${imports}\n")
if(found)
  list(TRANSFORM found STRIP)
  message(FATAL_ERROR "${PROGRAM} imports ${found}")
endif()
message(STATUS "no ${WHAT} imports among:\n${imports}")

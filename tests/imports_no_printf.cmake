# cmake -DNM=nm -DPROGRAM=torvex -P imports_no_printf.cmake
# Fails if the program takes a function of the printf family (printf,
# snprintf, __fprintf_chk, vswprintf, ...) from a shared library: its digits
# and messages are its own.
execute_process(COMMAND ${NM} -D --undefined-only ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE imports ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "[ \t][A-Za-z0-9_]*printf[A-Za-z0-9_]*(@[^\n]*)?\n"
       found "${imports}\n")
if(found)
  list(TRANSFORM found STRIP)
  message(FATAL_ERROR "${PROGRAM} imports ${found}")
endif()
message(STATUS "no printf-family imports among:\n${imports}")

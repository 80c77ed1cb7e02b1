# cmake -DNM=nm -DPROGRAM=torvex -P imports_no_trig.cmake
# Fails if the program takes a sine, cosine, tangent or arctangent from a
# shared library.
execute_process(COMMAND ${NM} -D --undefined-only ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE imports ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${PROGRAM}: ${errors}")
endif()
string(REGEX MATCHALL "[ \t](a?(sin|cos|tan)h?|sincos|atan2)[fl]?(@[^\n]*)?\n"
       found "${imports}\n")
if(found)
  list(TRANSFORM found STRIP)
  message(FATAL_ERROR "${PROGRAM} imports ${found}")
endif()
message(STATUS "no trigonometric imports among:\n${imports}")

# Compiles SOURCE with -DLAYOUT_CASE=CASE and passes only when the compiler
# rejects it with a diagnostic that matches the regular expression EXPECT.
#   cmake -DCOMPILER=c++ -DINCLUDE=src -DSOURCE=file.cpp -DCASE=3
#         -DEXPECT=regex -P expect_build_error.cmake
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE}
          -DLAYOUT_CASE=${CASE} ${SOURCE}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE diagnostic
  ERROR_VARIABLE diagnostic)
if(result EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiled; it must fail with: ${EXPECT}")
endif()
if(NOT diagnostic MATCHES "${EXPECT}")
  message(FATAL_ERROR
    "case ${CASE} failed without: ${EXPECT}\n${diagnostic}")
endif()
message(STATUS "case ${CASE} failed with: ${CMAKE_MATCH_0}")

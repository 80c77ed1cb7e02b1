# cmake -DNM=nm -DPROGRAM=torvex -P no_test_code_in_program.cmake
# Fails if the program holds a symbol of the test support: the seams that
# only tests, fuzzers and benchmarks call, and what src/testing defines.
execute_process(COMMAND ${NM} -C ${PROGRAM}
  RESULT_VARIABLE status OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${PROGRAM}: ${errors}")
endif()
# A program without its symbol table would pass for the wrong reason.
if(NOT symbols MATCHES "[ \t]main\n")
  message(FATAL_ERROR "${PROGRAM} has no symbol table to check")
endif()
set(test_names
  # the precision levels of the sine and tangent, and their pi
  SinAtLevel TanAtLevel PiLimbs trig_testing::
  # the needles' chain from draws to a threshold, and the draws as reals
  CrossingThreshold DrawRandom
  # the renderer without the check of its values
  WriteUnchecked RecordOutputProbe
  # the strip sums' probe and their counting chain
  strip_sum_testing:: FastStripSum "Chain<true>"
  # the plain reference loops, the known estimates, the method tables of
  # the tests and the streams in memory
  torvex::literal:: torvex::known:: torvex::method_tables:: StringSink
  StringSource FailingSource)
set(found "")
foreach(name IN LISTS test_names)
  # None of the names holds a character special to a regular expression.
  string(REGEX MATCHALL "[^\n]*${name}[^\n]*" lines "${symbols}")
  list(APPEND found ${lines})
endforeach()
if(found)
  list(REMOVE_DUPLICATES found)
  string(JOIN "\n" found ${found})
  message(FATAL_ERROR "${PROGRAM} holds test code:\n${found}")
endif()
list(JOIN test_names ", " listed)
message(STATUS "none of ${listed} in ${PROGRAM}")

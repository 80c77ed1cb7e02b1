# cmake -DNM=nm -DPROGRAM=torvex [-DSOURCES=src/testing]
#       -P no_test_code_in_program.cmake
#
# The rule: test support (what tests, fuzzers and benchmarks build on and the
# program does not) lives in namespace torvex::test_support, an inline
# namespace so that the tests name it as plain torvex. That holds for all of
# src/testing and for the seams the program's own headers open to the tests:
# a template instantiated only by tests takes a test_support type.
#
# With SOURCES, fails if a file there has code outside that namespace. With
# PROGRAM, fails if the program holds a symbol of that namespace. No name of
# the test support is listed here: a new hook is caught by where it lives.
if(DEFINED SOURCES)
  file(GLOB sources ${SOURCES}/*.h ${SOURCES}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "no sources in ${SOURCES}")
  endif()
  set(outside "")
  foreach(source IN LISTS sources)
    # The namespaces a file opens and closes, in order: torvex at the top,
    # test_support right within it, anything within that. The closing
    # comments, which clang-format keeps, tell how deep each opening is.
    # Its lines as a list: the characters a list would read as separators or
    # group by (; \ [ ]) are dropped first; no namespace line holds one.
    file(READ ${source} text)
    foreach(character ";" "\\" "[" "]")
      string(REPLACE "${character}" "" text "${text}")
    endforeach()
    string(REPLACE "\n" ";" lines "${text}")
    set(depth 0)
    set(previous "")
    foreach(line IN LISTS lines)
      if(line STREQUAL "")
        continue()
      endif()
      if(previous STREQUAL "namespace torvex {" AND
         NOT line STREQUAL "inline namespace test_support {")
        list(APPEND outside "  ${source}: ${previous}")
      elseif(line STREQUAL "}  // namespace torvex" AND
             NOT previous STREQUAL "}  // namespace test_support")
        list(APPEND outside "  ${source}: ${line}")
      endif()
      if(line MATCHES "^}  // namespace")
        math(EXPR depth "${depth} - 1")
      elseif(line MATCHES "^[ \t]*(inline[ \t]+)?namespace[ \t]")
        if(depth EQUAL 0 AND NOT line STREQUAL "namespace torvex {")
          list(APPEND outside "  ${source}: ${line}")
        endif()
        math(EXPR depth "${depth} + 1")
      elseif(depth EQUAL 0 AND line MATCHES "^[A-Za-z_]" AND
             NOT line MATCHES "^int main[(]")
        # A declaration outside every namespace; a test program's main is
        # the one allowed there.
        list(APPEND outside "  ${source}: ${line}")
      endif()
      set(previous "${line}")
    endforeach()
  endforeach()
  if(outside)
    # Indented, so that the message is not rewrapped.
    string(JOIN "\n" outside ${outside})
    message(FATAL_ERROR
      "test support outside namespace torvex::test_support:\n${outside}")
  endif()
  list(LENGTH sources files)
  message(STATUS "${SOURCES}: all ${files} files are test support")
endif()

if(DEFINED PROGRAM)
  execute_process(COMMAND ${NM} -C ${PROGRAM}
    RESULT_VARIABLE status OUTPUT_VARIABLE symbols ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${PROGRAM}: ${errors}")
  endif()
  # A program without its symbol table would pass for the wrong reason.
  if(NOT symbols MATCHES "[ \t]main\n")
    message(FATAL_ERROR "${PROGRAM} has no symbol table to check")
  endif()
  string(REGEX MATCHALL "[^\n]*torvex::test_support::[^\n]*" found
         "${symbols}")
  if(found)
    list(REMOVE_DUPLICATES found)
    list(TRANSFORM found PREPEND "  ")
    string(JOIN "\n" found ${found})
    message(FATAL_ERROR "${PROGRAM} holds test code:\n${found}")
  endif()
  message(STATUS "no symbol of torvex::test_support in ${PROGRAM}")
endif()

# One golden transcript through the program: NAME.in on its standard input
# (a pipe), its standard output to a file that must be NAME.out byte for
# byte, CR LF included, with exit status 0 and nothing on standard error.
#
#   cmake -DCOMMAND_FILE=file -DINPUT=NAME.in -DEXPECTED=NAME.out
#         -DOUTPUT=file -P program_transcript.cmake
#
# COMMAND_FILE sets PROGRAM_COMMAND, the command that starts the program (in a
# cross build the emulator's words come first). OUTPUT keeps what the program
# wrote, for a look after a failure.
cmake_minimum_required(VERSION 3.25)

foreach(variable COMMAND_FILE INPUT EXPECTED OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "program_transcript: -D${variable}=... is missing")
  endif()
endforeach()
include(${COMMAND_FILE})

get_filename_component(folder ${OUTPUT} DIRECTORY)
file(MAKE_DIRECTORY ${folder})
# The input comes through a pipe, the output goes to a file. Long enough for
# any golden on a loaded machine under an emulator; only a program that hangs
# meets it.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E cat ${INPUT}
  COMMAND ${PROGRAM_COMMAND}
  OUTPUT_FILE ${OUTPUT}
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)

# The bytes from `from` up to the next line feed (at most 200), as text with
# the control characters spelled out (\r, \n, \xNN); <end> when there are
# none. `hex` holds the bytes, two hex digits each.
function(line_at hex from out)
  string(LENGTH "${hex}" size)
  math(EXPR at "${from} * 2")
  set(text "")
  set(count 0)
  while(at LESS size AND count LESS 200)
    string(SUBSTRING "${hex}" ${at} 2 pair)
    math(EXPR code "0x${pair}")
    if(code EQUAL 13)
      string(APPEND text "\\r")
    elseif(code EQUAL 10)
      string(APPEND text "\\n")
      break()
    elseif(code LESS 32 OR code GREATER 126)
      string(APPEND text "\\x${pair}")
    else()
      string(ASCII ${code} character)
      string(APPEND text "${character}")
    endif()
    math(EXPR at "${at} + 2")
    math(EXPR count "${count} + 1")
  endwhile()
  if(text STREQUAL "")
    set(text "<end>")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
if(NOT status STREQUAL "0")
  string(APPEND failures "\n  exit status: ${status}")
endif()
if(NOT errors STREQUAL "")
  string(APPEND failures "\n  standard error: ${errors}")
endif()

file(READ ${EXPECTED} expected HEX)
file(READ ${OUTPUT} actual HEX)
if(NOT expected STREQUAL actual)
  # The length of the common start, in bytes, by halving: two hex digits a
  # byte.
  string(LENGTH "${expected}" expectedSize)
  string(LENGTH "${actual}" actualSize)
  math(EXPR expectedSize "${expectedSize} / 2")
  math(EXPR actualSize "${actualSize} / 2")
  set(same 0)
  if(expectedSize LESS actualSize)
    set(differ ${expectedSize})
  else()
    set(differ ${actualSize})
  endif()
  math(EXPR length "${differ} * 2")
  string(SUBSTRING "${expected}" 0 ${length} a)
  string(SUBSTRING "${actual}" 0 ${length} b)
  if(a STREQUAL b)
    set(same ${differ})
  else()
    # The first `same` bytes agree and the first `differ` do not.
    math(EXPR gap "${differ} - ${same}")
    while(gap GREATER 1)
      math(EXPR middle "(${same} + ${differ}) / 2")
      math(EXPR length "${middle} * 2")
      string(SUBSTRING "${expected}" 0 ${length} a)
      string(SUBSTRING "${actual}" 0 ${length} b)
      if(a STREQUAL b)
        set(same ${middle})
      else()
        set(differ ${middle})
      endif()
      math(EXPR gap "${differ} - ${same}")
    endwhile()
  endif()

  # The line where the difference lies: from the line feed before it.
  set(from ${same})
  while(from GREATER 0)
    math(EXPR at "(${from} - 1) * 2")
    string(SUBSTRING "${expected}" ${at} 2 pair)
    if(pair STREQUAL "0a")
      break()
    endif()
    math(EXPR from "${from} - 1")
  endwhile()
  math(EXPR length "${from} * 2")
  string(SUBSTRING "${expected}" 0 ${length} before)
  string(REGEX MATCHALL "[0-9a-f][0-9a-f]" pairs "${before}")
  list(FILTER pairs INCLUDE REGEX "^0a$")
  list(LENGTH pairs breaks)
  math(EXPR line "${breaks} + 1")
  line_at("${expected}" ${from} expectedLine)
  line_at("${actual}" ${from} actualLine)
  string(APPEND failures
    "\n  output differs at byte ${same}, line ${line}"
    "\n    expected: ${expectedLine}"
    "\n    actual:   ${actualLine}"
    "\n    sizes: expected ${expectedSize}, actual ${actualSize}"
    "\n    the whole output: ${OUTPUT}")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${INPUT}:${failures}")
endif()

# The golden transcripts through the program, as every check plays them: for
# each golden NAME, NAME.in on the program's standard input (a pipe), its
# standard output to a file that must be NAME.out byte for byte, CR LF
# included, with exit status 0 and nothing on standard error. Every golden
# is played, then each difference is reported.
#
#   cmake -DCOMMAND=word;... -DGOLDENS=folder -DWORK=folder
#         [-DNAMES=name;...] -P program_transcript.cmake
#
# COMMAND starts the program, its words a CMake list (so no word may hold a
# semicolon); in a cross build the emulator's words come first. GOLDENS is
# the goldens' folder (tests/transcripts). NAMES are the goldens to play, by
# default all that torvex_golden_names gives. WORK keeps what the program
# wrote, NAME.out and NAME.err, for a look after a failure. On success one
# line says how many goldens were played.
#
# Included instead, this file only defines torvex_golden_names.

# torvex_golden_names(FOLDER OUT): the names of the goldens of FOLDER that
# the program can play, in order: all but those that throw needles from
# seed 0 (seed0_*), since the program seeds from the clock.
function(torvex_golden_names folder out)
  get_filename_component(folder "${folder}" ABSOLUTE)
  file(GLOB inputs RELATIVE ${folder} ${folder}/*.in)
  list(SORT inputs)
  set(names "")
  foreach(input IN LISTS inputs)
    string(REGEX REPLACE "\\.in$" "" name "${input}")
    if(NOT name MATCHES "^seed0_")
      list(APPEND names ${name})
    endif()
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  return()
endif()
cmake_minimum_required(VERSION 3.25)

foreach(variable COMMAND GOLDENS WORK)
  if("${${variable}}" STREQUAL "")
    message(FATAL_ERROR "program_transcript: -D${variable}=... is missing")
  endif()
endforeach()
if(NOT DEFINED NAMES)
  torvex_golden_names(${GOLDENS} NAMES)
endif()
if("${NAMES}" STREQUAL "")
  message(FATAL_ERROR "program_transcript: no golden to play in ${GOLDENS}")
endif()
file(MAKE_DIRECTORY ${WORK})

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

# Where the bytes of OUTPUT first differ from those of EXPECTED, both hex
# digits, two a byte: the byte, its line and both lines, appended to the
# variable named `into`.
function(describe_difference expected actual output into)
  # The length of the common start, in bytes, by halving.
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
  set(text "${${into}}")
  string(APPEND text
    "\n    output differs at byte ${same}, line ${line}"
    "\n      expected: ${expectedLine}"
    "\n      actual:   ${actualLine}"
    "\n      sizes: expected ${expectedSize}, actual ${actualSize}"
    "\n      the whole output: ${output}")
  set(${into} "${text}" PARENT_SCOPE)
endfunction()

set(failures "")
set(failed 0)
list(LENGTH NAMES played)
foreach(name IN LISTS NAMES)
  set(input ${GOLDENS}/${name}.in)
  set(output ${WORK}/${name}.out)
  if(NOT EXISTS ${input} OR NOT EXISTS ${GOLDENS}/${name}.out)
    string(APPEND failures "\n  ${name}: no golden ${name}.in and ${name}.out in ${GOLDENS}")
    math(EXPR failed "${failed} + 1")
    continue()
  endif()
  # Long enough for any golden on a loaded machine under an emulator; only a
  # program that hangs meets it.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E cat ${input}
    COMMAND ${COMMAND}
    OUTPUT_FILE ${output}
    ERROR_FILE ${WORK}/${name}.err
    RESULT_VARIABLE status
    TIMEOUT 120)

  set(found "")
  if(NOT status STREQUAL "0")
    string(APPEND found "\n    exit status: ${status}")
  endif()
  file(READ ${WORK}/${name}.err errors)
  if(NOT errors STREQUAL "")
    string(STRIP "${errors}" errors)
    string(APPEND found "\n    standard error: ${errors}")
  endif()
  file(READ ${GOLDENS}/${name}.out expected HEX)
  file(READ ${output} actual HEX)
  if(NOT expected STREQUAL actual)
    describe_difference("${expected}" "${actual}" ${output} found)
  endif()
  if(NOT found STREQUAL "")
    string(APPEND failures "\n  ${name}:${found}")
    math(EXPR failed "${failed} + 1")
  endif()
endforeach()

if(NOT failures STREQUAL "")
  list(JOIN COMMAND " " shown)
  message(FATAL_ERROR
    "${failed} of ${played} goldens differ, played by ${shown}:${failures}")
endif()
if(played EQUAL 1)
  message(STATUS "the golden ${NAMES} gives its bytes")
else()
  message(STATUS "the ${played} goldens give their bytes")
endif()

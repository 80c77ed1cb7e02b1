# The program's command line, through the program: each case runs it with its
# arguments and compares the exit status, standard output and standard error
# byte for byte. Without arguments a golden runs as before.
#
#   cmake -DCOMMAND_FILE=file -DTRANSCRIPTS=dir -DWORK=dir -DSYSTEM=name
#         -P program_command_line.cmake
#
# COMMAND_FILE sets PROGRAM_COMMAND, the command that starts the program (in a
# cross build the emulator's words come first). WORK holds each case's
# output, for a look after a failure. SYSTEM is the target's
# CMAKE_SYSTEM_NAME. It decides where --help sends the reader: the manual
# page on Unix, the README shipped beside the program on Windows and under
# node (WASI). On Windows the program gets its arguments in the ANSI code
# page, so the case of a UTF-8 argument is left out there.
cmake_minimum_required(VERSION 3.25)

foreach(variable COMMAND_FILE TRANSCRIPTS WORK SYSTEM)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "program_command_line: -D${variable}=... is missing")
  endif()
endforeach()
include(${COMMAND_FILE})
file(MAKE_DIRECTORY ${WORK})
set(empty ${WORK}/empty.in)
file(WRITE ${empty} "")

set(usageLine "Usage: torvex [--help | --version]\n")
if(SYSTEM STREQUAL "Windows")
  set(documentation "README.txt, beside torvex.exe")
elseif(SYSTEM STREQUAL "WASI")
  set(documentation "the README beside torvex.wasm")
else()
  set(documentation "man torvex")
endif()
set(tryHelp "Try 'torvex --help' for more information.\n")
string(ASCII 9 tab)
string(ASCII 27 escape)
string(ASCII 13 cr)
string(ASCII 195 169 eAcute)  # U+00E9 in UTF-8

set(failures "")

# Text with its control characters and bytes above 126 spelled out, from
# hex digits, two a byte.
function(visible hex out)
  string(REGEX MATCHALL "[0-9a-f][0-9a-f]" pairs "${hex}")
  set(text "")
  foreach(pair IN LISTS pairs)
    math(EXPR code "0x${pair}")
    if(code EQUAL 10)
      string(APPEND text "\\n")
    elseif(code LESS 32 OR code GREATER 126 OR code EQUAL 92)
      string(APPEND text "\\x${pair}")
    else()
      string(ASCII ${code} character)
      string(APPEND text "${character}")
    endif()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# check(NAME name ARGS arguments... STATUS s [INPUT file]
#       [OUT text | OUT_FILE file | OUT_START text [OUT_HAS text]] [ERR text])
# Runs the program with the arguments (<empty> stands for an empty one) and
# standard input from INPUT (an empty file by default). Standard output must
# be OUT, the bytes of OUT_FILE, or begin with OUT_START and hold OUT_HAS;
# standard error must be ERR, empty by default.
function(check)
  cmake_parse_arguments(PARSE_ARGV 0 CASE ""
                        "NAME;STATUS;INPUT;OUT;OUT_FILE;OUT_START;OUT_HAS;ERR"
                        "ARGS")
  if(NOT DEFINED CASE_INPUT)
    set(CASE_INPUT ${empty})
  endif()
  set(outFile ${WORK}/${CASE_NAME}.out)
  set(errFile ${WORK}/${CASE_NAME}.err)
  set(run OUTPUT_FILE ${outFile} ERROR_FILE ${errFile} INPUT_FILE ${CASE_INPUT}
      RESULT_VARIABLE status TIMEOUT 120)
  # A list drops its empty items; an empty argument goes in as "".
  list(FIND CASE_ARGS <empty> emptyAt)
  if(emptyAt EQUAL -1)
    execute_process(COMMAND ${PROGRAM_COMMAND} ${CASE_ARGS} ${run})
  elseif(emptyAt EQUAL 0)
    list(REMOVE_AT CASE_ARGS 0)
    execute_process(COMMAND ${PROGRAM_COMMAND} "" ${CASE_ARGS} ${run})
  else()
    message(FATAL_ERROR "${CASE_NAME}: <empty> only as the first argument")
  endif()

  set(found "")
  if(NOT status STREQUAL CASE_STATUS)
    string(APPEND found "\n    exit status ${status}, expected ${CASE_STATUS}")
  endif()
  file(READ ${outFile} out HEX)
  file(READ ${errFile} err HEX)
  if(DEFINED CASE_OUT_FILE)
    file(READ ${CASE_OUT_FILE} expectedOut HEX)
  else()
    string(HEX "${CASE_OUT}${CASE_OUT_START}" expectedOut)
  endif()
  if(DEFINED CASE_OUT_START)
    string(LENGTH "${expectedOut}" length)
    string(SUBSTRING "${out}" 0 ${length} outStart)
    set(outOk "")
    file(READ ${outFile} outText)
    string(FIND "${outText}" "${CASE_OUT_HAS}" at)
    if(outStart STREQUAL expectedOut AND at GREATER -1)
      set(outOk ON)
    endif()
  elseif(out STREQUAL expectedOut)
    set(outOk ON)
  endif()
  if(NOT outOk)
    visible("${out}" actual)
    visible("${expectedOut}" expected)
    string(APPEND found "\n    standard output: ${actual}"
                        "\n    expected:        ${expected}")
    if(DEFINED CASE_OUT_START)
      string(APPEND found "...")
    endif()
    if(DEFINED CASE_OUT_HAS)
      string(HEX "${CASE_OUT_HAS}" has)
      visible("${has}" has)
      string(APPEND found " and holding ${has}")
    endif()
  endif()
  string(HEX "${CASE_ERR}" expectedErr)
  if(NOT err STREQUAL expectedErr)
    visible("${err}" actual)
    visible("${expectedErr}" expected)
    string(APPEND found "\n    standard error: ${actual}"
                        "\n    expected:       ${expected}")
  endif()
  if(found)
    set(failures "${failures}\n  ${CASE_NAME}:${found}" PARENT_SCOPE)
  endif()
endfunction()

# No arguments: the dialogue, unchanged.
check(NAME no_arguments STATUS 0 INPUT ${TRANSCRIPTS}/arctan.in
      OUT_FILE ${TRANSCRIPTS}/arctan.out)

# The answers, on standard output with LF line ends.
check(NAME help ARGS --help STATUS 0 OUT_START "${usageLine}"
      OUT_HAS "\nFull documentation: ${documentation}\n")
check(NAME version ARGS --version STATUS 0 OUT "torvex 1.0\n")
# All arguments are options: the first answers.
check(NAME help_then_version ARGS --help --version STATUS 0
      OUT_START "${usageLine}")
check(NAME version_then_help ARGS --version --help STATUS 0
      OUT "torvex 1.0\n")

# Anything else: nothing on standard output, status 2, the first argument
# that is no option named on standard error.
check(NAME unknown ARGS --verbose STATUS 2
      ERR "torvex: unrecognized argument '--verbose'\n${tryHelp}")
check(NAME short_form ARGS -h STATUS 2
      ERR "torvex: unrecognized argument '-h'\n${tryHelp}")
check(NAME option_prefix ARGS --vers STATUS 2
      ERR "torvex: unrecognized argument '--vers'\n${tryHelp}")
check(NAME operand ARGS 5 STATUS 2
      ERR "torvex: unrecognized argument '5'\n${tryHelp}")
check(NAME end_of_options ARGS -- STATUS 2
      ERR "torvex: unrecognized argument '--'\n${tryHelp}")
check(NAME empty_argument ARGS <empty> STATUS 2
      ERR "torvex: unrecognized argument ''\n${tryHelp}")
check(NAME unknown_after_version ARGS --version --help -x STATUS 2
      ERR "torvex: unrecognized argument '-x'\n${tryHelp}")
check(NAME first_unknown_named ARGS --help -x -y STATUS 2
      ERR "torvex: unrecognized argument '-x'\n${tryHelp}")
# Bytes that could drive a terminal are spelled out, and so is the
# backslash; blanks and quotes are printable.
check(NAME control_bytes ARGS "a b${tab}${escape}[2J${cr}'\\" STATUS 2
      ERR "torvex: unrecognized argument 'a b\\x09\\x1b[2J\\x0d'\\\\'\n${tryHelp}")
if(NOT SYSTEM STREQUAL "Windows")
  check(NAME utf8 ARGS "--v${eAcute}rsion" STATUS 2
        ERR "torvex: unrecognized argument '--v\\xc3\\xa9rsion'\n${tryHelp}")
endif()

if(NOT failures STREQUAL "")
  message(FATAL_ERROR "the command line, run as ${PROGRAM_COMMAND}:${failures}")
endif()

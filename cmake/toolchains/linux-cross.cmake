# Cross build for Linux on another processor with the GNU cross compilers
# of Debian (g++-<triple>). TORVEX_TRIPLE names the target, for example
# s390x-linux-gnu or arm-linux-gnueabihf; the presets set it. The target's
# programs, the tests among them, run under qemu's user-mode emulator with
# the target's libraries from /usr/<triple>.
if(NOT TORVEX_TRIPLE)
  message(FATAL_ERROR
    "linux-cross.cmake needs TORVEX_TRIPLE, e.g. -DTORVEX_TRIPLE=s390x-linux-gnu")
endif()
set(TORVEX_TRIPLE ${TORVEX_TRIPLE} CACHE STRING
    "GNU triple of the target, e.g. s390x-linux-gnu")
# try_compile projects read this file again; they need the triple too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TORVEX_TRIPLE)

# The emulator is the runner of the triple's row in the table of targets.
# The processor is the triple's first word, and the emulator's name for it
# where the triple's is not one of CMake's (powerpc64le).
set(torvex_qemu "")
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../../packaging/targets.tsv torvex_rows
     REGEX "^[^#]")
foreach(torvex_row IN LISTS torvex_rows)
  string(REPLACE "\t" ";" torvex_row "${torvex_row}")
  list(GET torvex_row 1 torvex_row_triple)
  list(GET torvex_row 2 torvex_row_runner)
  if(torvex_row_triple STREQUAL TORVEX_TRIPLE)
    set(torvex_qemu ${torvex_row_runner})
  endif()
endforeach()
if(NOT torvex_qemu MATCHES "^qemu-")
  message(FATAL_ERROR
    "packaging/targets.tsv has no row with the triple ${TORVEX_TRIPLE} and a qemu runner")
endif()
string(REGEX MATCH "^[^-]+" torvex_cpu "${TORVEX_TRIPLE}")
if(torvex_cpu STREQUAL "powerpc64le")
  string(REPLACE "qemu-" "" torvex_cpu ${torvex_qemu})
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${torvex_cpu})

set(CMAKE_C_COMPILER ${TORVEX_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TORVEX_TRIPLE}-g++)

set(TORVEX_TARGET_ROOT /usr/${TORVEX_TRIPLE})
set(CMAKE_FIND_ROOT_PATH ${TORVEX_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not offer the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR}
    "${TORVEX_TARGET_ROOT}/lib/pkgconfig:/usr/lib/${TORVEX_TRIPLE}/pkgconfig")

# The library path keeps the target's dynamic loader to the libraries of
# /usr/<triple>: without it the loader consults the build machine's
# ld.so.cache, which may list other builds of the same libraries (Debian's
# libc6-i386 in /lib32 for i686), and a C library of another build than the
# loader's hangs in fork.
#
# An x86-64 machine whose kernel runs 32-bit programs runs the i686 ones
# itself, through the target's dynamic loader, several times faster than
# qemu; where it cannot (the loader does not start), qemu runs them.
set(torvex_loader ${TORVEX_TARGET_ROOT}/lib/ld-linux.so.2)
set(torvex_native_i686 FALSE)
if(TORVEX_TRIPLE MATCHES "^i686-" AND CMAKE_HOST_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"
   AND EXISTS ${torvex_loader})
  execute_process(COMMAND ${torvex_loader} --version
                  RESULT_VARIABLE torvex_loader_status OUTPUT_QUIET ERROR_QUIET)
  if(torvex_loader_status EQUAL 0)
    set(torvex_native_i686 TRUE)
  endif()
endif()
if(torvex_native_i686)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${torvex_loader}
      --library-path ${TORVEX_TARGET_ROOT}/lib)
else()
  find_program(TORVEX_QEMU ${torvex_qemu} REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${TORVEX_QEMU} -L ${TORVEX_TARGET_ROOT}
      -E LD_LIBRARY_PATH=${TORVEX_TARGET_ROOT}/lib)
endif()

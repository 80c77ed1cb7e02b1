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

# The processor is the triple's first word, and qemu's name for it, where
# the two differ, the emulator's.
string(REGEX MATCH "^[^-]+" torvex_cpu "${TORVEX_TRIPLE}")
if(torvex_cpu MATCHES "^i[3-6]86$")
  set(torvex_qemu_cpu i386)
elseif(torvex_cpu MATCHES "^arm")
  set(torvex_qemu_cpu arm)
elseif(torvex_cpu STREQUAL "powerpc64le")
  set(torvex_qemu_cpu ppc64le)
  set(torvex_cpu ppc64le)
elseif(torvex_cpu STREQUAL "powerpc64")
  set(torvex_qemu_cpu ppc64)
  set(torvex_cpu ppc64)
else()
  set(torvex_qemu_cpu ${torvex_cpu})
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
find_program(TORVEX_QEMU qemu-${torvex_qemu_cpu} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TORVEX_QEMU} -L ${TORVEX_TARGET_ROOT}
    -E LD_LIBRARY_PATH=${TORVEX_TARGET_ROOT}/lib)

# Cross build for WebAssembly with the WASI system interface (wasm32-wasi),
# with clang and Debian's wasi-libc and libc++ for wasm32. The programs are
# .wasm modules; they run, the tests among them, under node's WASI.
#
# The C and C++ libraries come from Debian's multiarch folders
# (/usr/include/wasm32-wasi, /usr/lib/wasm32-wasi), without the build
# machine's own /usr/include; -DTORVEX_WASI_SYSROOT=folder names a WASI
# sysroot of the usual layout instead. libc++ for wasm32 is built without
# exceptions, so nothing here throws or catches.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
# CMake 3.25 has no platform file for WASI: ours is cmake/Platform/WASI.cmake.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/..)

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# The libraries need LLVM's archiver: GNU ar, which CMake takes where LLVM's
# is missing, writes wasm objects without the index that wasm-ld reads.
find_program(TORVEX_LLVM_AR NAMES llvm-ar llvm-ar-14 REQUIRED)
find_program(TORVEX_LLVM_RANLIB NAMES llvm-ranlib llvm-ranlib-14 REQUIRED)
set(CMAKE_AR ${TORVEX_LLVM_AR} CACHE FILEPATH "LLVM's archiver" FORCE)
set(CMAKE_RANLIB ${TORVEX_LLVM_RANLIB} CACHE FILEPATH "LLVM's ranlib" FORCE)

set(TORVEX_WASI_SYSROOT "" CACHE PATH
    "A WASI sysroot; empty: Debian's wasi-libc and libc++ folders")
if(TORVEX_WASI_SYSROOT)
  set(CMAKE_SYSROOT ${TORVEX_WASI_SYSROOT})
  set(TORVEX_TARGET_ROOT ${TORVEX_WASI_SYSROOT})
else()
  set(TORVEX_TARGET_ROOT /usr/lib/wasm32-wasi)
  add_compile_options(-nostdlibinc
    -isystem /usr/include/wasm32-wasi/c++/v1 -idirafter /usr/include/wasm32-wasi)
endif()
# Options of every compilation, not of the link, kept when CMAKE_CXX_FLAGS
# is given.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions>)

set(CMAKE_FIND_ROOT_PATH ${TORVEX_TARGET_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config must not offer the build machine's libraries.
set(ENV{PKG_CONFIG_LIBDIR} "${TORVEX_TARGET_ROOT}/pkgconfig")

# A module runs as `node wasi-run.mjs module.wasm arguments...`, with the
# folders that torvex_test_folders names for its test (cmake/testing.cmake).
find_program(TORVEX_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR
  ${TORVEX_NODE} ${CMAKE_CURRENT_LIST_DIR}/../../tools/wasi-run.mjs)

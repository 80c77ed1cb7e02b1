# GoogleTest and the registration of the test programs.
#
# A native build uses the installed GoogleTest, or builds it from its sources
# when none is installed; a cross build always builds it for the target.
# Under an emulator (CMAKE_CROSSCOMPILING_EMULATOR) the cases of a test
# program are not listed one by one: listing them means running the program,
# which at build time is slow under an emulator, and one run per case would
# start the emulator hundreds of times. Instead each program is split into a
# few CTest tests by GoogleTest's sharding, each running every n-th case, so
# that a program whose cases take minutes under the emulator uses every core
# that ctest -j gives it.

set(TORVEX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest sources, built when no GoogleTest is installed for the target")
# Eight shards, sixteen for the programs marked LONG, put each of the longest
# cases under qemu in a shard nearly of its own. Under wine the programs run
# at native speed and stay one test each.
if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(torvex_shards 1)
else()
  set(torvex_shards 8)
endif()
set(TORVEX_EMULATOR_TEST_SHARDS ${torvex_shards} CACHE STRING
    "Under an emulator, the number of CTest tests that each test program is split into")

# Fixtures every test that runs a target program needs.
set(TORVEX_TEST_FIXTURES "")

if(TORVEX_TESTS)
  enable_testing()
  if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest QUIET)
  endif()
  if(NOT GTest_FOUND)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(${TORVEX_GOOGLETEST_SOURCE}
                     ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    if(CMAKE_SYSTEM_NAME STREQUAL "WASI")
      # WASI has no dup() to capture the standard streams with.
      target_compile_definitions(gtest PUBLIC GTEST_HAS_STREAM_REDIRECTION=0)
    endif()
  endif()
  include(GoogleTest)

  if(CMAKE_CROSSCOMPILING_EMULATOR AND CMAKE_SYSTEM_NAME STREQUAL "Windows")
    # wine makes its prefix on its first start; once, before the tests, so
    # that parallel tests do not race to make it.
    add_test(NAME wine_prefix
             COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init)
    set_tests_properties(wine_prefix PROPERTIES
                         FIXTURES_SETUP wine_prefix TIMEOUT 600)
    set(TORVEX_TEST_FIXTURES wine_prefix)
  endif()
endif()

# torvex_add_test(NAME [LONG] SOURCES files... LIBS targets...): a
# GoogleTest program and its tests (LONG: see torvex_register_tests).
function(torvex_add_test name)
  if(NOT TORVEX_TESTS)
    return()
  endif()
  cmake_parse_arguments(PARSE_ARGV 1 ARG "LONG" "" "SOURCES;LIBS")
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest torvex_test_main)
  if(ARG_LONG)
    torvex_register_tests(${name} LONG)
  else()
    torvex_register_tests(${name})
  endif()
endfunction()

# torvex_register_tests(TARGET [PREFIX prefix] [LONG]): the cases of a
# GoogleTest program as CTest tests, their names prefixed; under an emulator
# the program's shards, named TARGET.1 to TARGET.n (TARGET alone for one
# shard). LONG marks a program whose cases take most of a suite's time under
# an emulator: it is split into twice the shards, so that its longest cases
# fall into shards of their own, and these start before the other tests, so
# that the short tests fill the cores while they run.
function(torvex_register_tests target)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "LONG" "PREFIX" "")
  set_target_properties(${target} PROPERTIES UNITY_BUILD ${TORVEX_UNITY_TESTS})
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(shards ${TORVEX_EMULATOR_TEST_SHARDS})
    if(shards LESS_EQUAL 1)
      add_test(NAME ${target} COMMAND ${target})
      torvex_test_needs_target(${target})
      return()
    endif()
    if(ARG_LONG)
      math(EXPR shards "${shards} * 2")
    endif()
    math(EXPR last "${shards} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      set(name ${target}.${number})
      add_test(NAME ${name} COMMAND ${target})
      # GoogleTest runs the cases whose position modulo the total is the
      # index.
      set_tests_properties(${name} PROPERTIES ENVIRONMENT
        "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
      if(ARG_LONG)
        # ctest starts the tests of the highest cost first.
        set_tests_properties(${name} PROPERTIES COST 1000)
      endif()
      torvex_test_needs_target(${name})
    endforeach()
  else()
    # No TEST_PREFIX at all where there is none: CMake 3.31 warns of an
    # empty one.
    set(prefix "")
    if(ARG_PREFIX)
      set(prefix TEST_PREFIX ${ARG_PREFIX})
    endif()
    gtest_discover_tests(${target} ${prefix} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# torvex_test_folders(TARGET FOLDER...): the test program TARGET opens files
# in these folders by their host paths. Under node's WASI a program sees no
# folder that it is not given, so there the emulator (tools/wasi-run.mjs)
# gives the program these folders, and no others; qemu and wine show it the
# host's files as they are.
function(torvex_test_folders target)
  if(NOT TARGET ${target} OR NOT CMAKE_SYSTEM_NAME STREQUAL "WASI")
    return()
  endif()
  get_target_property(emulator ${target} CROSSCOMPILING_EMULATOR)
  foreach(folder IN LISTS ARGN)
    list(APPEND emulator --dir=${folder})
  endforeach()
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${emulator}")
endfunction()

# torvex_build_error_tests(SUITE SOURCE CASE NAME EXPECT ...): for each
# triple, the test SUITE.NAME compiles SOURCE with -DLAYOUT_CASE=CASE and
# passes only when the compiler rejects it with a diagnostic that matches
# the regular expression EXPECT (src/console/expect_build_error.cmake).
function(torvex_build_error_tests suite source)
  if(NOT TORVEX_TESTS)
    return()
  endif()
  set(cases ${ARGN})
  list(LENGTH cases length)
  math(EXPR last "${length} - 1")
  foreach(i RANGE 0 ${last} 3)
    math(EXPR j "${i} + 1")
    math(EXPR k "${i} + 2")
    list(GET cases ${i} number)
    list(GET cases ${j} name)
    list(GET cases ${k} expect)
    add_test(NAME ${suite}.${name}
      COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER}
              -DINCLUDE=${PROJECT_SOURCE_DIR}/src -DSOURCE=${source}
              -DCASE=${number} -DEXPECT=${expect}
              -P ${PROJECT_SOURCE_DIR}/src/console/expect_build_error.cmake)
  endforeach()
endfunction()

# Marks CTest tests that run a target program.
function(torvex_test_needs_target)
  if(TORVEX_TEST_FIXTURES)
    set_tests_properties(${ARGN} PROPERTIES
                         FIXTURES_REQUIRED "${TORVEX_TEST_FIXTURES}")
  endif()
endfunction()

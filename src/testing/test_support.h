// Test support, what tests, fuzzers and benchmarks build on and the program
// does not: everything in src/testing is in namespace torvex::test_support.
// The namespace is inline, so that the tests name its parts as parts of
// torvex, while every symbol of it carries the namespace, by which the
// check no_test_code_in_program.cmake finds any of it in the program.
#ifndef TORVEX_TESTING_TEST_SUPPORT_H_
#define TORVEX_TESTING_TEST_SUPPORT_H_

namespace torvex::inline test_support {}

#endif  // TORVEX_TESTING_TEST_SUPPORT_H_

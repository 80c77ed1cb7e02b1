// The main of every test program. It sets the x87 unit as the program's own
// main does before anything is computed: the exactness of the strip sums and
// of every golden rests on Extended rounding to a 64-bit significand, and a
// test program must not depend on the precision its process happened to
// start with.
#include <gtest/gtest.h>

#include "numerics/extended.h"

int main(int argc, char** argv) {
  torvex::UseExtendedPrecision();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

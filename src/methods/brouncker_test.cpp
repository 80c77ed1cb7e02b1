/*
 * Checks the starting level for small counts and on both sides of the points where doubling leaves
 * the 32-bit range.
 */
#include "methods/brouncker.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace torvex {
namespace {

// 2 * count - 1 wraps modulo 2^32 below -1073741823 and above 1073741824.
TEST(BrounckerTest, StartingLevelWrapsIn32Bits) {
  struct Case {
    std::int32_t termCount;
    double k;
  };
  const Case cases[] = {
      {1, 1.0},
      {0, -1.0},
      {2, 3.0},
      {1'000'000, 1'999'999.0},
      {-1'073'741'823, -2'147'483'647.0},
      {-1'073'741'824, 2'147'483'647.0},
      {-2'147'483'647, 1.0},
      {-2'147'483'647 - 1, -1.0},
      {1'073'741'824, 2'147'483'647.0},
      {1'073'741'825, -2'147'483'647.0},
      {2'147'483'647, -3.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.termCount);
    // Exact comparison is right here, since a double holds every 32-bit integer: 2147483647 gives
    // 2^32 - 3, which wraps to -3.
    EXPECT_EQ(c.k, BrounckerStart(c.termCount));
  }
}

}  // namespace
}  // namespace torvex

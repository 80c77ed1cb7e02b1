// The needle throws of the Monte Carlo method as the literal loop works
// them, for tests and benchmarks: the draws as single-precision reals, and
// the crossing threshold of an angle draw from the program's own chain of
// conversions and sine. The program itself takes the draws as integers and
// looks the thresholds up (methods/monte_carlo.h).
#ifndef TORVEX_TESTING_NEEDLE_CHAIN_H_
#define TORVEX_TESTING_NEEDLE_CHAIN_H_

#include <cstdint>

#include "methods/monte_carlo.h"
#include "methods/random.h"
#include "numerics/degrees.h"
#include "numerics/extended.h"
#include "numerics/trig.h"

namespace torvex {
inline namespace test_support {

// Advances the state and returns k / 32768, exact in single precision, in
// [0, 1), for the k that DrawBits would return.
inline float DrawRandom(RandomGenerator& generator) {
  return static_cast<float>(generator.DrawBits()) * 0x1p-15f;
}

// The largest distance draw that still crosses a line for the angle draw
// `angleBits` (0 to 32767): floor(h * 32768), where h is the needle's reach
// sin(DegreesToRadians(angleBits / 32768 * 180.0)) * L * 0.5 stored as a
// double. The distance k / 32768 (times D / 2 = 1) is exact, so
// k / 32768 <= h exactly when k <= floor(h * 32768).
inline std::int32_t CrossingThreshold(std::int32_t angleBits) {
  const float r1 = static_cast<float>(angleBits) * 0x1p-15f;
  const double degrees = static_cast<double>(Extended{r1} * 180.0);
  const double radians = DegreesToRadians(degrees);
  const double reach = static_cast<double>(Sin(radians) * 1.0 * 0.5);
  // Scaling by 2^15 is exact and the reach is not negative, so the
  // conversion truncates to the floor.
  return static_cast<std::int32_t>(reach * kRandomValues);
}

}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_NEEDLE_CHAIN_H_

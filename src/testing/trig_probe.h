// A probe into the sine and tangent evaluation (numerics/trig_levels.h), for
// tests: one precision level at a time, and the reduction's pi.
#ifndef TORVEX_TESTING_TRIG_PROBE_H_
#define TORVEX_TESTING_TRIG_PROBE_H_

#include <cstdint>
#include <optional>
#include <span>

#include "numerics/extended.h"

namespace torvex {
inline namespace test_support {
namespace trig_testing {

// Sin and Tan try precision levels 0, 1, ... in turn until one settles the
// rounding; these run one level alone, and yield nothing when that level's
// error bound leaves the rounding open. Level L works with
// 32 * (2^(L + 2) - 1) fraction bits. The arguments are those of Sin and
// Tan (numerics/trig.h).
inline constexpr int kTrigLevels = 5;
std::optional<Extended> SinAtLevel(double x, int level);
std::optional<Extended> TanAtLevel(double x, int level);

// Pi as the reduction near pi uses it, in 32-bit limbs, least significant
// first; the last limb is the integer part, 3.
std::span<const std::uint32_t> PiLimbs();

}  // namespace trig_testing
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_TRIG_PROBE_H_

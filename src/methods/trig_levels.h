// The steps of the sine and tangent evaluation, one at a time. Internal: the
// evaluation itself (trig.cpp) and its tests use these; the estimators call
// Sin and Tan of trig.h.
#ifndef TORVEX_METHODS_TRIG_LEVELS_H_
#define TORVEX_METHODS_TRIG_LEVELS_H_

#include <cstdint>
#include <optional>
#include <span>

#include "methods/extended.h"

namespace torvex {

// The evaluation tries precision levels 0, 1, ... in turn until
// one settles the rounding; these run one level alone, and yield nothing
// when that level's error bound leaves the rounding open. Level L works with
// 32 * (2^(L + 2) - 1) fraction bits.
inline constexpr int kTrigLevels = 5;
std::optional<Extended> SinAtLevel(double x, int level);
std::optional<Extended> TanAtLevel(double x, int level);

// Pi as the reduction near pi uses it, in 32-bit limbs, least
// significant first; the last limb is the integer part, 3. It lies within 2
// units of its last limb of pi.
std::span<const std::uint32_t> PiLimbs();

}  // namespace torvex

#endif  // TORVEX_METHODS_TRIG_LEVELS_H_

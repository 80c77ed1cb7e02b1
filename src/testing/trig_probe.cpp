#include "testing/trig_probe.h"

#include <cassert>
#include <cstddef>

#include "numerics/trig_levels.h"

namespace torvex {
inline namespace test_support {
namespace trig_testing {

static_assert(kTrigLevels == trig_levels::kTrigLevels);

std::optional<Extended> SinAtLevel(double x, int level) {
  // The assert is gone under NDEBUG, so the caller must keep level within 0 to 4.
  assert(trig_levels::InSinDomain(x) && level >= 0 && level < kTrigLevels);
  return trig_levels::kLevels<false>[static_cast<std::size_t>(level)](x);
}

std::optional<Extended> TanAtLevel(double x, int level) {
  assert(trig_levels::InTanDomain(x) && level >= 0 && level < kTrigLevels);
  return trig_levels::kLevels<true>[static_cast<std::size_t>(level)](x);
}

std::span<const std::uint32_t> PiLimbs() { return trig_levels::Pi().limb; }

}  // namespace trig_testing
}  // namespace test_support
}  // namespace torvex

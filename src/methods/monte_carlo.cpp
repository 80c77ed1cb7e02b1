#include "methods/monte_carlo.h"

#include <array>
#include <ctime>

#include "console/record_format.h"
#include "methods/degrees.h"
#include "methods/extended.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "methods/random.h"
#include "methods/result_name.h"
#include "methods/trig.h"

namespace torvex {
namespace {

constexpr RecordFormat MonteCarloResultLayout =
    "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' THROWS', /, "
    "1X, 'PI IS ', F20.15)";

constexpr double kNeedleLength = 1.0;  // L
constexpr double kLineSpacing = 2.0;   // D

// The reach is at most 0.5, so every threshold is at most 16384.
using ThresholdTable = std::array<std::uint16_t, kRandomValues>;

const ThresholdTable& Thresholds() {
  static const ThresholdTable kTable = [] {
    ThresholdTable thresholds{};
    for (std::int32_t k = 0; k < kRandomValues; ++k) {
      thresholds[static_cast<std::size_t>(k)] =
          static_cast<std::uint16_t>(CrossingThreshold(k));
    }
    return thresholds;
  }();
  return kTable;
}

bool Crosses(const ThresholdTable& thresholds, std::int32_t angleBits,
             std::int32_t distanceBits) {
  return distanceBits <= thresholds[static_cast<std::size_t>(angleBits)];
}

// Buffon's 2L / (D * P) with P = crossings / throws stored; 0.0 while
// nothing has been thrown or nothing has crossed.
double MonteCarloEstimate(std::int32_t crossings, std::int32_t throws) {
  if (throws <= 0 || crossings <= 0) return 0.0;
  const double p =
      static_cast<double>(static_cast<Extended>(crossings) / throws);
  return static_cast<double>(Extended{kNeedleLength} * 2.0 /
                             (Extended{kLineSpacing} * Extended{p}));
}

}  // namespace

std::int32_t CrossingThreshold(std::int32_t angleBits) {
  const float r1 = static_cast<float>(angleBits) * 0x1p-15f;
  const double degrees = static_cast<double>(Extended{r1} * 180.0);
  const double radians = DegreesToRadians(degrees);
  const double reach =
      static_cast<double>(Sin(radians) * Extended{kNeedleLength} * 0.5);
  // Scaling by 2^15 is exact and the reach is not negative, so the
  // conversion truncates to the floor.
  return static_cast<std::int32_t>(reach * kRandomValues);
}

bool NeedleCrosses(std::int32_t angleBits, std::int32_t distanceBits) {
  return Crosses(Thresholds(), angleBits, distanceBits);
}

// The angle is drawn first and the distance second, two draws per throw.
// A crossing is a distance no greater than the reach, equality included.
void ThrowNeedles(const MethodCall& call, std::uint16_t seed) {
  RandomGenerator generator;
  generator.SeedRandom(seed);
  const ThresholdTable& thresholds = Thresholds();
  std::int32_t crossings = 0;
  std::int32_t throws = 0;
  const auto throwNeedle = [&](std::int32_t) {
    const std::int32_t angleBits = generator.DrawBits();
    const std::int32_t distanceBits = generator.DrawBits();
    if (Crosses(thresholds, angleBits, distanceBits)) ++crossings;
    ++throws;
  };
  RunPasses(call, throwNeedle, [&] {
    return ProgressEstimates{MonteCarloEstimate(crossings, throws), -1.0};
  });
  call.out.WriteStatement(
      MonteCarloResultLayout,
      {kMonteCarlo, NameAtLengthOf(kMonteCarlo, call.methodId), call.termCount,
       MonteCarloEstimate(crossings, throws)});
}

void MonteCarloMethod(const MethodCall& call) {
  // The hundredths of the current second, 0 to 99, are the seed (0 if the
  // clock cannot be read).
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  ThrowNeedles(call, static_cast<std::uint16_t>(now.tv_nsec / 10'000'000));
}

}  // namespace torvex

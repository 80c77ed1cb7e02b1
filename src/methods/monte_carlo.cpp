#include "methods/monte_carlo.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ratio>

#include "console/record_format.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "methods/random.h"
#include "numerics/extended.h"

namespace torvex {
namespace {

constexpr RecordFormat MonteCarloResultLayout =
    "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' THROWS', /, "
    "1X, 'PI IS ', F20.15)";

constexpr double kNeedleLength = 1.0;  // L
constexpr double kLineSpacing = 2.0;   // D

// The hundredths of the current second, 0 to 99. System time counts from a
// midnight in whole seconds, so its part of a second is that of local time.
std::uint16_t HundredthsOfTheSecond() {
  using Hundredths = std::chrono::duration<std::int64_t, std::centi>;
  const auto now = std::chrono::system_clock::now();
  const auto partOfSecond = now - std::chrono::floor<std::chrono::seconds>(now);
  return static_cast<std::uint16_t>(
      std::chrono::floor<Hundredths>(partOfSecond).count());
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

bool NeedleCrosses(std::int32_t angleBits, std::int32_t distanceBits) {
  return distanceBits <= kNeedleThresholds[static_cast<std::size_t>(angleBits)];
}

// The angle is drawn first and the distance second, two draws per throw.
// A crossing is a distance no greater than the reach, equality included.
void ThrowNeedles(const MethodCall& call, std::uint16_t seed) {
  struct Throws {
    RandomGenerator generator;
    std::int32_t crossings = 0;
    std::int32_t throws = 0;
  };
  Throws t;
  t.generator.SeedRandom(seed);
  RunPasses(
      call, t,
      [](Throws& s, std::int32_t) {
        const std::int32_t angleBits = s.generator.DrawBits();
        const std::int32_t distanceBits = s.generator.DrawBits();
        if (NeedleCrosses(angleBits, distanceBits)) ++s.crossings;
        ++s.throws;
      },
      [](const Throws& s) {
        return ProgressLine::OneEstimate(
            MonteCarloEstimate(s.crossings, s.throws));
      });
  call.out.WriteStatement(MonteCarloResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), call.termCount,
                          MonteCarloEstimate(t.crossings, t.throws));
}

// Seeded with the hundredths of the current second.
void MonteCarloMethod(const MethodCall& call) {
  ThrowNeedles(call, HundredthsOfTheSecond());
}

}  // namespace torvex

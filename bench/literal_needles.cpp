// A million needle throws from seed 0 as the plain loop makes them, with the
// angle conversion and the sine on every throw; prints the crossings. Timed
// as a whole process against choice 6 of the program, which looks the
// crossing up.
#include <cstdint>
#include <cstdio>

#include "methods/random.h"
#include "numerics/degrees.h"
#include "numerics/extended.h"
#include "numerics/trig.h"
#include "testing/needle_chain.h"

int main() {
  using torvex::Extended;
  constexpr std::int32_t kThrows = 1'000'000;
  torvex::RandomGenerator generator;
  generator.SeedRandom(0);
  std::int32_t crossings = 0;
  for (std::int32_t k = 1; k <= kThrows; ++k) {
    const float r1 = torvex::DrawRandom(generator);
    const double degrees = static_cast<double>(Extended{r1} * 180.0);
    const double radians = torvex::DegreesToRadians(degrees);
    const float r2 = torvex::DrawRandom(generator);
    const double x = static_cast<double>(Extended{2.0} / 2.0 * Extended{r2});
    const double h = static_cast<double>(torvex::Sin(radians) * 1.0 * 0.5);
    if (x <= h) ++crossings;
  }
  std::printf("%d crossings in %d throws\n", static_cast<int>(crossings),
              static_cast<int>(kThrows));
  return 0;
}

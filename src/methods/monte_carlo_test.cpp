#include "methods/monte_carlo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "methods/methods.h"
#include "testing/literal_methods.h"
#include "testing/needle_chain.h"

namespace torvex {
namespace {

using enum MethodId;

// The committed table, written by an independent exact computation, against
// the program's own chain (DegreesToRadians, Sin, Extended) entry by entry,
// and the lookup against the literal x <= h. Both decisions grow no larger as
// the distance grows, so agreeing at the threshold (a crossing) and one above
// it (no crossing) means agreeing for every distance of that angle.
TEST(MonteCarloTest, TheTableHoldsTheProgramsThresholdForEveryAngle) {
  for (std::int32_t angle = 0; angle < kRandomValues; ++angle) {
    const std::int32_t threshold =
        kNeedleThresholds[static_cast<std::size_t>(angle)];
    ASSERT_EQ(threshold, CrossingThreshold(angle)) << angle;
    ASSERT_LE(threshold, kRandomValues / 2) << angle;
    const float r1 = static_cast<float>(angle) / 32768.0f;
    for (const std::int32_t distance : {threshold, threshold + 1}) {
      const float r2 = static_cast<float>(distance) / 32768.0f;
      ASSERT_EQ(literal::Crosses(r1, r2), NeedleCrosses(angle, distance))
          << "angle " << angle << " distance " << distance;
    }
    ASSERT_TRUE(NeedleCrosses(angle, threshold)) << angle;
  }
}

TEST(MonteCarloTest, EdgeThrows) {
  struct Case {
    std::int32_t angle;
    std::int32_t distance;
    bool crosses;
  };
  const Case cases[] = {
      {16384, 16384, true},  // 90 degrees at 0.5: reach equals distance
      {16384, 16385, false}, {0, 0, true},  // along the lines, on a line
      {0, 1, false},         {32767, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << ", " << c.distance);
    EXPECT_EQ(c.crosses, NeedleCrosses(c.angle, c.distance));
  }
}

// The clock picks one of the 100 sequences of the hundredths: the output is
// that of the plain loop from one of the seeds 0 to 99.
TEST(MonteCarloTest, TheMethodThrowsFromASeedOfHundredths) {
  const std::string thrown =
      literal::Output(MonteCarloMethod, kMonteCarlo, 1, 2000);
  bool found = false;
  for (std::uint16_t seed = 0; seed < 100 && !found; ++seed) {
    found = thrown == literal::Output(
                          [seed](const MethodCall& call) {
                            literal::MonteCarlo(call, seed);
                          },
                          kMonteCarlo, 1, 2000);
  }
  EXPECT_TRUE(found) << thrown;
}

}  // namespace
}  // namespace torvex

#include "methods/polygons.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "numerics/degrees.h"
#include "testing/literal_methods.h"

namespace torvex {
namespace {

// Dividing by 180 before multiplying by pi, not after, changes the rounded
// radians of 134 polygon angles and 3 needle angles; compared as doubles.
TEST(PolygonsTest, DegreesToRadiansMatchesTheLiteralChainForEveryAngleUsed) {
  for (std::int32_t sides = 3; sides <= 1'000'000; ++sides) {
    const double degrees =
        static_cast<double>(180.0 / static_cast<literal::Real>(sides));
    ASSERT_EQ(literal::DegreesToRadians(degrees), DegreesToRadians(degrees))
        << sides << " sides";
  }
  // The values of k are the 32768 that DrawBits can return. Dividing by 32768 is exact in float,
  // so k = 38 gives exactly 0.208740234375 degrees.
  for (std::int32_t k = 0; k < 32768; ++k) {
    const double degrees = static_cast<double>(
        static_cast<literal::Real>(static_cast<float>(k) / 32768.0f) * 180.0);
    ASSERT_EQ(literal::DegreesToRadians(degrees), DegreesToRadians(degrees))
        << "draw " << k;
  }
}

// The literal run's last step, as doubles rather than printed digits.
TEST(PolygonsTest, EstimatesMatchTheLiteralStepAsDoubles) {
  // Returns a bool because a fatal gtest assertion needs a void function; the loops assert instead
  // and stop at the first side count that differs.
  const auto expectStep = [](std::int32_t sides) {
    const double degrees =
        static_cast<double>(180.0 / static_cast<literal::Real>(sides));
    const double radians = literal::DegreesToRadians(degrees);
    const literal::Real n = sides;
    const double tangentEstimate =
        static_cast<double>(Tan(radians) * 1.0 * 2.0 * n / 1.0 / 2.0);
    const double sineEstimate =
        static_cast<double>(Sin(radians) * 1.0 * 2.0 * n / 1.0 / 2.0);
    const PolygonEstimates estimates = PolygonEstimatesFor(sides);
    return tangentEstimate == estimates.tangentEstimate &&
           sineEstimate == estimates.sineEstimate;
  };
  for (std::int32_t sides = 3; sides <= 100'000; ++sides) {
    ASSERT_TRUE(expectStep(sides)) << sides;
  }
  for (std::int32_t sides = 999'000; sides <= 1'000'000; ++sides) {
    ASSERT_TRUE(expectStep(sides)) << sides;
  }
}

}  // namespace
}  // namespace torvex

// The methods against plain pass-by-pass loops: the whole output, progress
// lines included, must be the same bytes at every count tried.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "methods/methods.h"
#include "testing/literal_methods.h"

namespace torvex {
namespace {

using enum MethodId;

constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();

template <typename Fast, typename Literal>
void ExpectSameOutput(Fast&& fast, Literal&& literal, MethodId methodId,
                      const std::vector<std::int32_t>& counts) {
  for (const bool showProgress : {false, true}) {
    for (const std::int32_t count : counts) {
      const std::string expected =
          literal::Output(literal, methodId, showProgress, count);
      const std::string actual =
          literal::Output(fast, methodId, showProgress, count);
      if (expected != actual) {
        ADD_FAILURE() << "count " << count << " printout " << showProgress
                      << "\nexpected:\n"
                      << expected << "\nactual:\n"
                      << actual;
        return;  // one report is enough
      }
    }
  }
}

std::vector<std::int32_t> Counts(std::int32_t first, std::int32_t last,
                                 std::vector<std::int32_t> more = {}) {
  for (std::int32_t count = first; count <= last; ++count)
    more.push_back(count);
  return more;
}

TEST(LiteralEquivalenceTest, Euler) {
  const std::vector<std::int32_t> counts = Counts(-3, 2000, {46341, 1'000'000});
  ExpectSameOutput(EulersMethod, literal::Runs<literal::EulerLoop>(counts),
                   kEulerSeries, counts);
}

TEST(LiteralEquivalenceTest, Gregory) {
  const std::vector<std::int32_t> counts = Counts(-3, 2000, {1'000'000});
  ExpectSameOutput(GregoryMethod, literal::Runs<literal::GregoryLoop>(counts),
                   kGregorySeries, counts);
}

// The literal loop forms the inner sum of a printed line term by term; the
// method sums in blocks.
TEST(LiteralEquivalenceTest, Japanese) {
  ExpectSameOutput(JapaneseMethod, literal::Japanese, kJapaneseMethod,
                   Counts(-2, 300, {1000, 2000, 4321}));
}

// The literal loop at the largest count, with and without its 46 lines.
TEST(LiteralEquivalenceTest, JapaneseAtTheLargestCount) {
  ExpectSameOutput(JapaneseMethod, literal::Japanese, kJapaneseMethod,
                   {1'000'000});
}

// The literal loop computes every step; the method only the steps shown.
// Below 3 sides (refused by count entry) both show 0.0.
TEST(LiteralEquivalenceTest, Polygons) {
  const std::vector<std::int32_t> counts =
      Counts(3, 3000, {999'999, 1'000'000, 2, 0, -1});
  ExpectSameOutput(InscribedCircumscribedMethod,
                   literal::Runs<literal::PolygonLoop>(counts), kPolygons,
                   counts);
}

// The literal loop takes the sine on every throw; the method looks the
// decision up.
TEST(LiteralEquivalenceTest, MonteCarloFromFixedSeeds) {
  for (const std::uint16_t seed : {0, 1, 42, 99}) {
    SCOPED_TRACE(seed);
    const auto fast = [seed](const MethodCall& call) {
      ThrowNeedles(call, seed);
    };
    const std::vector<std::int32_t> counts =
        Counts(-1, 1000,
               seed == 99 ? std::vector<std::int32_t>{1'000'000}
                          : std::vector<std::int32_t>{});
    ExpectSameOutput(fast,
                     literal::Runs<literal::MonteCarloLoop>(
                         counts, literal::MonteCarloLoop{seed}),
                     kMonteCarlo, counts);
  }
}

TEST(LiteralEquivalenceTest, Brouncker) {
  ExpectSameOutput(BrounckerMethod, literal::Brouncker, kBrouncker,
                   Counts(-5, 2000,
                          {1'000'000, -1'073'741'822, -1'073'741'823,
                           kInt32Min + 1, kInt32Min}));
}

}  // namespace
}  // namespace torvex

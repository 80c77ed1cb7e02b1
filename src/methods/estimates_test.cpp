// Known estimates of each method, as the result block prints them, and the
// generator behind the Monte Carlo throws.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "methods/methods.h"
#include "methods/random.h"
#include "numerics/extended.h"
#include "numerics/strip_sum.h"
#include "testing/known_estimates.h"
#include "testing/needle_chain.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

// The F20.15 field after `label`, without its leading blanks.
std::string FieldAfter(const std::string& text, std::string_view label) {
  // A missing label yields a text that names it, so a failed comparison shows which label was
  // absent.
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return "(no " + std::string(label) + ")";
  const std::string field = text.substr(at + label.size(), 20);
  return field.substr(field.find_first_not_of(' '));
}

// Runs one method into a string and returns all it printed. Progress is off, so no intermediate
// lines come before the result block.
std::string Output(MethodEntry method, MethodId id, std::int32_t termCount) {
  StringSink sink;
  RecordOutput out(sink);
  method(MethodCall{out, ChoiceFor(id), false, termCount});
  return sink.Text();
}

TEST(EstimatesTest, KnownValuesPrintAsExpected) {
  for (const known::KnownEstimate& k : known::kKnownEstimates) {
    SCOPED_TRACE(testing::Message()
                 << ChoiceFor(k.id).TrimmedName() << " " << k.count);
    // Compared as text, so a change in the fifteenth decimal fails the test.
    EXPECT_EQ(k.printed, FieldAfter(Output(k.method, k.id, k.count), k.label));
  }
}

// The known Japanese estimates (1 to 5 strips) from both strip sums, the
// literal chain and the block sums, with the estimate's 4.0 / n / n * sum
// (the divisions first, in extended precision, stored). The last digit for
// 4 is the extended arithmetic's: a sum with every step in double precision
// prints ...441.
TEST(EstimatesTest, JapaneseFromEitherStripSum) {
  const auto estimate = [](std::int32_t n, double sum) {
    return static_cast<double>(Extended{4.0} / n / n * Extended{sum});
  };
  for (const known::KnownEstimate& k : known::kKnownEstimates) {
    if (k.id != MethodId::kJapaneseMethod) continue;
    SCOPED_TRACE(testing::Message() << "n " << k.count);
    const std::int32_t radius[] = {k.count};
    double sum[] = {-1.0};
    StripSums(radius, sum);
    EXPECT_EQ(k.printed,
              known::AsPrinted(estimate(k.count, StripSum(k.count))));
    EXPECT_EQ(k.printed, known::AsPrinted(estimate(k.count, sum[0])));
  }
}

TEST(EstimatesTest, TheTriangleGivesThreeTimesTanAndSinOf60Degrees) {
  const std::string text =
      Output(InscribedCircumscribedMethod, MethodId::kPolygons, 3);
  const double inscribed = std::stod(FieldAfter(text, known::kInscribed));
  const double circumscribed =
      std::stod(FieldAfter(text, known::kCircumscribed));
  // Printing to 15 decimals alone can move a value by 5e-16, and doubles near 5.196 are about
  // 9e-16 apart, so the tolerance allows for both.
  EXPECT_NEAR(3.0 * std::sqrt(3.0), inscribed, 2e-15);
  EXPECT_NEAR(1.5 * std::sqrt(3.0), circumscribed, 2e-15);
}

// Pins the raw draws and their scaling to fractions for two seeds.
TEST(EstimatesTest, TheGeneratorDrawsTheKnownSequences) {
  struct Case {
    std::uint16_t seed;
    std::int32_t draws[4];
  };
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500}},
      {0, {38, 7719, 21238, 2437}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seed);
    // Each draw advances its generator, so two with the same seed run in step, one read as
    // integers and the other as reals.
    RandomGenerator bits;
    RandomGenerator reals;
    bits.SeedRandom(c.seed);
    reals.SeedRandom(c.seed);
    for (const std::int32_t k : c.draws) {
      EXPECT_EQ(k, bits.DrawBits());
      // The division is exact: the draws fit in 15 bits and 32768 is a power of two. A first draw
      // of 41 gives 41/32768, about 0.00125.
      EXPECT_EQ(static_cast<float>(k) / 32768.0f, DrawRandom(reals));
    }
  }
}

TEST(EstimatesTest, ReseedingStartsTheSequenceAgain) {
  RandomGenerator generator;
  generator.SeedRandom(1);
  // Two draws move the state on, so getting 41 again, the first draw of seed 1, shows that seeding
  // replaces the state.
  generator.DrawBits();
  generator.DrawBits();
  generator.SeedRandom(1);
  EXPECT_EQ(41, generator.DrawBits());
}

}  // namespace
}  // namespace torvex

// Known estimates of each method, as the result block prints them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "methods/methods.h"
#include "methods/random.h"
#include "testing/needle_chain.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

void MonteCarloFromSeed0(const MethodCall& call) { ThrowNeedles(call, 0); }

// The F20.15 field after `label`, without its leading blanks.
std::string FieldAfter(const std::string& text, std::string_view label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) return "(no " + std::string(label) + ")";
  const std::string field = text.substr(at + label.size(), 20);
  return field.substr(field.find_first_not_of(' '));
}

std::string Output(MethodEntry method, std::int32_t methodId,
                   std::int32_t termCount) {
  StringSink sink;
  RecordOutput out(sink);
  method(MethodCall{out, methodId, false, termCount});
  return sink.Text();
}

constexpr std::string_view kEstimated = "ESTIMATED VALUE FOR PI IS ";
constexpr std::string_view kInscribed = "INSCRIBED CIRCLE EST OF PI IS ";
constexpr std::string_view kCircumscribed =
    "CIRCUMSCRIBED CIRCLE EST OF PI IS ";
constexpr std::string_view kPiIs = "PI IS ";

TEST(EstimatesTest, KnownValuesPrintAsExpected) {
  struct Case {
    const char* what;
    MethodEntry method;
    std::int32_t methodId;
    std::int32_t termCount;
    std::string_view label;
    const char* printed;
  };
  const Case cases[] = {
      {"Euler", EulersMethod, kEulerSeries, 1, kEstimated, "2.449489742783178"},
      {"Euler", EulersMethod, kEulerSeries, 2, kEstimated, "2.738612787525831"},
      {"Euler", EulersMethod, kEulerSeries, 3, kEstimated, "2.857738033247041"},
      // Ends in 0 when the steps are rounded to double.
      {"Euler", EulersMethod, kEulerSeries, 13, kEstimated,
       "3.070075371893221"},
      {"Japanese", JapaneseMethod, kJapaneseMethod, 1, kEstimated,
       ".000000000000000"},
      {"Japanese", JapaneseMethod, kJapaneseMethod, 2, kEstimated,
       "1.732050807568877"},
      {"Japanese", JapaneseMethod, kJapaneseMethod, 3, kEstimated,
       "2.250886712109324"},
      // Ends in 1 when the steps are rounded to double.
      {"Japanese", JapaneseMethod, kJapaneseMethod, 4, kEstimated,
       "2.495709068102440"},
      {"Japanese", JapaneseMethod, kJapaneseMethod, 5, kEstimated,
       "2.637048828883552"},
      {"Gregory", GregoryMethod, kGregorySeries, 1, kEstimated,
       "4.000000000000000"},
      // Ends in 7 when the steps are rounded to double.
      {"Gregory", GregoryMethod, kGregorySeries, 3, kEstimated,
       "3.466666666666666"},
      {"Gregory", GregoryMethod, kGregorySeries, 4, kEstimated,
       "2.895238095238095"},
      {"Gregory", GregoryMethod, kGregorySeries, 5, kEstimated,
       "3.339682539682539"},
      // 48/17: count 0 starts at K = -1, which makes the same single pass.
      {"Brouncker", BrounckerMethod, kBrouncker, 0, kEstimated,
       "2.823529411764706"},
      {"Brouncker", BrounckerMethod, kBrouncker, 1, kEstimated,
       "2.823529411764706"},
      {"Brouncker", BrounckerMethod, kBrouncker, 2, kEstimated,
       "3.087719298245614"},
      // A count below 0 also makes one pass, but from K = 2 * count - 1:
      // -1 starts at K = -3 and gives 176/57 as the count 2 does.
      {"Brouncker", BrounckerMethod, kBrouncker, -1, kEstimated,
       "3.087719298245614"},
      {"Brouncker", BrounckerMethod, kBrouncker, -5, kEstimated,
       "3.189627228525122"},
      {"Brouncker", BrounckerMethod, kBrouncker, -1'000'000, kEstimated,
       "3.199999999999680"},
      // 4 tan 45 and 6 sin 30.
      {"polygons", InscribedCircumscribedMethod, kPolygons, 4, kInscribed,
       "4.000000000000000"},
      {"polygons", InscribedCircumscribedMethod, kPolygons, 6, kCircumscribed,
       "3.000000000000000"},
      // Seed 0: 3 of 10 throws cross. 304 of 1000 cross, and with
      // P = 0.304 rounded to double, 1 / P is 3.28947368421052654...
      {"Monte Carlo", MonteCarloFromSeed0, kMonteCarlo, 10, kPiIs,
       "3.333333333333333"},
      {"Monte Carlo", MonteCarloFromSeed0, kMonteCarlo, 1000, kPiIs,
       "3.289473684210527"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " " << c.termCount);
    EXPECT_EQ(c.printed,
              FieldAfter(Output(c.method, c.methodId, c.termCount), c.label));
  }
}

TEST(EstimatesTest, TheTriangleGivesThreeTimesTanAndSinOf60Degrees) {
  const std::string text = Output(InscribedCircumscribedMethod, kPolygons, 3);
  const double inscribed = std::stod(FieldAfter(text, kInscribed));
  const double circumscribed = std::stod(FieldAfter(text, kCircumscribed));
  EXPECT_NEAR(3.0 * std::sqrt(3.0), inscribed, 2e-15);
  EXPECT_NEAR(1.5 * std::sqrt(3.0), circumscribed, 2e-15);
}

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
    RandomGenerator bits;
    RandomGenerator reals;
    bits.SeedRandom(c.seed);
    reals.SeedRandom(c.seed);
    for (const std::int32_t k : c.draws) {
      EXPECT_EQ(k, bits.DrawBits());
      EXPECT_EQ(static_cast<float>(k) / 32768.0f, DrawRandom(reals));
    }
  }
}

TEST(EstimatesTest, ReseedingStartsTheSequenceAgain) {
  RandomGenerator generator;
  generator.SeedRandom(1);
  generator.DrawBits();
  generator.DrawBits();
  generator.SeedRandom(1);
  EXPECT_EQ(41, generator.DrawBits());
}

}  // namespace
}  // namespace torvex

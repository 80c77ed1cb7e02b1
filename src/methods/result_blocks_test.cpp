// Whole result blocks and progress lines, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "methods/methods.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

void MonteCarloFromSeed0(const MethodCall& call) { ThrowNeedles(call, 0); }

std::string Output(MethodEntry method, std::int32_t methodId, bool showProgress,
                   std::int32_t termCount) {
  StringSink sink;
  RecordOutput out(sink);
  method(MethodCall{out, methodId, showProgress, termCount});
  return sink.Text();
}

// The 20-column field after the n-th occurrence of `label` (n from 0).
std::string Field(const std::string& text, std::string_view label, int n = 0) {
  std::size_t at = text.find(label);
  for (; n > 0 && at != std::string::npos; --n) at = text.find(label, at + 1);
  if (at == std::string::npos) return "(no field)";
  return text.substr(at + label.size(), 20);
}

std::string RightJustified(std::int32_t value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return std::string(width - digits.size(), ' ') + digits;
}

constexpr std::string_view kEstimated = "ESTIMATED VALUE FOR PI IS ";

struct BlockCase {
  const char* what;
  MethodEntry method;
  std::int32_t methodId;
  bool showProgress;
  std::int32_t termCount;
  std::string expected;
};

void ExpectBlocks(const BlockCase* begin, const BlockCase* end) {
  for (const BlockCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(testing::Message() << c->what << " " << c->termCount
                                    << " printout " << c->showProgress);
    EXPECT_EQ(c->expected,
              Output(c->method, c->methodId, c->showProgress, c->termCount));
  }
}

TEST(ResultBlocksTest, BlocksWithoutProgressLines) {
  const BlockCase cases[] = {
      {"Euler", EulersMethod, kEulerSeries, false, 13,
       "\r\nMethod  1 EULERS METHOD FOR         13 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS    3.070075371893221"},
      // No pass: the estimate is 0.0 and the count shows as entered, with
      // printout asked for or not.
      {"Euler", EulersMethod, kEulerSeries, true, 0,
       "\r\nMethod  1 EULERS METHOD FOR          0 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      {"Euler", EulersMethod, kEulerSeries, true, -7,
       "\r\nMethod  1 EULERS METHOD FOR         -7 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      {"Gregory", GregoryMethod, kGregorySeries, false, 5,
       "\r\nMethod  4 GREGORY METHOD FOR          5 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS    3.339682539682539"},
      {"Gregory", GregoryMethod, kGregorySeries, true, 0,
       "\r\nMethod  4 GREGORY METHOD FOR          0 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      {"Gregory", GregoryMethod, kGregorySeries, false, -2147483647,
       "\r\nMethod  4 GREGORY METHOD FOR ********** TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      // The count has a record of its own.
      {"Japanese", JapaneseMethod, kJapaneseMethod, false, 5,
       "\r\nMethod  3 JAPANESE METHOD\r\nFOR          5 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS    2.637048828883552"},
      {"Japanese", JapaneseMethod, kJapaneseMethod, true, 0,
       "\r\nMethod  3 JAPANESE METHOD\r\nFOR          0 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      {"Japanese", JapaneseMethod, kJapaneseMethod, false, -3,
       "\r\nMethod  3 JAPANESE METHOD\r\nFOR         -3 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      // No blank before FOR. 4 tan 45 and 4 sin 45 = 2 sqrt 2.
      {"polygons", InscribedCircumscribedMethod, kPolygons, false, 4,
       "\r\nMethod  5 INSCRIBED/CIRCUMSCRIBED METHODFOR          4 TERMS"
       "\r\nINSCRIBED CIRCLE EST OF PI IS    4.000000000000000"
       "\r\nCIRCUMSCRIBED CIRCLE EST OF PI IS    2.828427124746190"},
      {"Brouncker", BrounckerMethod, kBrouncker, true, 2,
       "\r\nMethod  7 BROUNCKER METHOD FOR          2 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS    3.087719298245614"},
      // Seed 0: the first throw, at 0.21 degrees, misses.
      {"Monte Carlo", MonteCarloFromSeed0, kMonteCarlo, true, 1,
       "\r\nMethod  6 MONTE CARLO METHOD FOR          1 THROWS"
       "\r\nPI IS     .000000000000000"},
      {"Monte Carlo", MonteCarloFromSeed0, kMonteCarlo, true, 0,
       "\r\nMethod  6 MONTE CARLO METHOD FOR          0 THROWS"
       "\r\nPI IS     .000000000000000"},
      {"Monte Carlo", MonteCarloFromSeed0, kMonteCarlo, true, -5,
       "\r\nMethod  6 MONTE CARLO METHOD FOR         -5 THROWS"
       "\r\nPI IS     .000000000000000"},
  };
  ExpectBlocks(std::begin(cases), std::end(cases));
}

// The value on a progress line equals the result of a run with that count.
TEST(ResultBlocksTest, ProgressLinesBeforeTheBlock) {
  auto euler = [](std::int32_t n) {
    return Field(Output(EulersMethod, kEulerSeries, false, n), kEstimated);
  };
  auto gregory = [](std::int32_t n) {
    return Field(Output(GregoryMethod, kGregorySeries, false, n), kEstimated);
  };
  std::string gregoryLines;
  for (int count = 10; count <= 100; count += 10) {
    gregoryLines += "For GREGORY METHOD & " + RightJustified(count, 8) +
                    " TERMS/THROWS PI= " + gregory(count) + "\r\n";
  }
  const std::string polygons12 =
      Output(InscribedCircumscribedMethod, kPolygons, false, 12);
  const BlockCase cases[] = {
      {"Euler", EulersMethod, kEulerSeries, true, 25,
       "For EULERS METHOD &       10 TERMS/THROWS PI= " + euler(10) +
           "\r\nFor EULERS METHOD &       20 TERMS/THROWS PI= " + euler(20) +
           "\r\n\r\nMethod  1 EULERS METHOD FOR         25 TERMS"
           "\r\n    ESTIMATED VALUE FOR PI IS " +
           euler(25)},
      {"Gregory", GregoryMethod, kGregorySeries, true, 100,
       gregoryLines +
           "\r\nMethod  4 GREGORY METHOD FOR        100 TERMS"
           "\r\n    ESTIMATED VALUE FOR PI IS " +
           gregory(100)},
      // Fewer than ten steps: no line.
      {"polygons", InscribedCircumscribedMethod, kPolygons, true, 11,
       Output(InscribedCircumscribedMethod, kPolygons, false, 11)},
      // Step 10 is the 12-sided polygon, the last.
      {"polygons", InscribedCircumscribedMethod, kPolygons, true, 12,
       "For INSCRIBED/CIRCUMSCRIBED METHOD &       10 SIDES"
       "\r\nPI(INSCR)= " +
           Field(polygons12, "INSCRIBED CIRCLE EST OF PI IS ") +
           " PI(CIRCUM)= " +
           Field(polygons12, "CIRCUMSCRIBED CIRCLE EST OF PI IS ") + "\r\n" +
           polygons12},
      {"Brouncker", BrounckerMethod, kBrouncker, true, 10,
       Output(BrounckerMethod, kBrouncker, false, 10)},
      {"Brouncker", BrounckerMethod, kBrouncker, true, 11,
       "For BROUNCKER METHOD       10 TERMS CALCULATED\r\n" +
           Output(BrounckerMethod, kBrouncker, false, 11)},
      {"Monte Carlo", MonteCarloFromSeed0, kMonteCarlo, true, 10,
       "For MONTE CARLO METHOD &       10 TERMS/THROWS PI=    3.333333333333333"
       "\r\n\r\nMethod  6 MONTE CARLO METHOD FOR         10 THROWS"
       "\r\nPI IS    3.333333333333333"},
  };
  ExpectBlocks(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace torvex

// Whole result blocks and progress lines, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "methods/methods.h"
#include "testing/known_estimates.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

using enum MethodId;
using known::InField;
using known::MonteCarloFromSeed0;
using known::Printed;

// Runs one method into a sink of its own, so no case sees the text of another. `id` must be the
// choice that belongs to `method`: its name heads the progress lines, and its trimmed length sets
// where the polygon and Monte Carlo blocks cut their name.
std::string Output(MethodEntry method, MethodId id, bool showProgress,
                   std::int32_t termCount) {
  StringSink sink;
  RecordOutput out(sink);
  method(MethodCall{out, ChoiceFor(id), showProgress, termCount});
  return sink.Text();
}

// Pads on the left as the I8 field of a progress line does: 10 in a width of 8 becomes six blanks
// and "10". The digits, with any sign, must fit in `width`, because the subtraction is unsigned
// and would wrap to a huge length.
std::string RightJustified(std::int32_t value, std::size_t width) {
  const std::string digits = std::to_string(value);
  return std::string(width - digits.size(), ' ') + digits;
}

// The known estimate of `id` at `count` in its 20-column field.
std::string Known(MethodId id, std::int32_t count,
                  std::string_view label = known::kEstimated) {
  // `label` tells apart the two estimates that the polygon block prints for one count, and names
  // the Monte Carlo one; the series methods use the default.
  return InField(Printed(id, count, label));
}

// One run and its entire expected output. The estimates in `expected` are mostly taken from the
// known table through Known, so the cases themselves spell out only the layout around them.
struct BlockCase {
  const char* what;
  MethodEntry method;
  MethodId methodId;
  bool showProgress;
  std::int32_t termCount;
  std::string expected;
};

// Takes a pointer range so that arrays of different lengths share one loop; `end` is one past the
// last case.
void ExpectBlocks(const BlockCase* begin, const BlockCase* end) {
  for (const BlockCase* c = begin; c != end; ++c) {
    // Names the failing case by method, count and printout, since the same method appears in
    // several cases. The check is not fatal, so the cases after a failure still run.
    SCOPED_TRACE(testing::Message() << c->what << " " << c->termCount
                                    << " printout " << c->showProgress);
    EXPECT_EQ(c->expected,
              Output(c->method, c->methodId, c->showProgress, c->termCount));
  }
}

TEST(ResultBlocksTest, BlocksWithoutProgressLines) {
  // The first column of a record does not show in the text: the 1X before 'Method ' leaves no
  // blank, and 5X leaves four. The leading slash of a layout makes an empty first record, hence
  // the "\r\n" at the start, and no break follows the last record. A count has ten columns, so
  // -2147483647, with eleven characters, prints as ten asterisks. The 0.21 degrees of the Monte
  // Carlo case comes from the first draw of seed 0, 38 / 32768 * 180.
  const BlockCase cases[] = {
      {"Euler", EulersMethod, kEulerSeries, false, 13,
       "\r\nMethod  1 EULERS METHOD FOR         13 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kEulerSeries, 13)},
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
       "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kGregorySeries, 5)},
      {"Gregory", GregoryMethod, kGregorySeries, true, 0,
       "\r\nMethod  4 GREGORY METHOD FOR          0 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      {"Gregory", GregoryMethod, kGregorySeries, false, -2147483647,
       "\r\nMethod  4 GREGORY METHOD FOR ********** TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      // The count has a record of its own.
      {"Japanese", JapaneseMethod, kJapaneseMethod, false, 5,
       "\r\nMethod  3 JAPANESE METHOD\r\nFOR          5 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kJapaneseMethod, 5)},
      {"Japanese", JapaneseMethod, kJapaneseMethod, true, 0,
       "\r\nMethod  3 JAPANESE METHOD\r\nFOR          0 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      {"Japanese", JapaneseMethod, kJapaneseMethod, false, -3,
       "\r\nMethod  3 JAPANESE METHOD\r\nFOR         -3 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS     .000000000000000"},
      // No blank before FOR.
      {"polygons", InscribedCircumscribedMethod, kPolygons, false, 4,
       "\r\nMethod  5 INSCRIBED/CIRCUMSCRIBED METHODFOR          4 TERMS"
       "\r\nINSCRIBED CIRCLE EST OF PI IS " +
           Known(kPolygons, 4, known::kInscribed) +
           "\r\nCIRCUMSCRIBED CIRCLE EST OF PI IS " +
           Known(kPolygons, 4, known::kCircumscribed)},
      {"Brouncker", BrounckerMethod, kBrouncker, true, 2,
       "\r\nMethod  7 BROUNCKER METHOD FOR          2 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kBrouncker, 2)},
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

// Each progress line shows the estimate of a run with its count, from the
// table of known estimates, and the block follows with the last one.
TEST(ResultBlocksTest, ProgressLinesBeforeTheBlock) {
  std::string gregoryLines;
  // Stepping by 10 matches the schedule only up to 100: the interval grows after the line at 90,
  // so the line at 100 is the first of the next interval and the one after it would be at 200.
  for (int count = 10; count <= 100; count += 10) {
    // Each line ends with the break that separates it from the next record. After the last line,
    // the block's own leading "\r\n" then makes the empty line before 'Method'.
    gregoryLines += "For GREGORY METHOD & " + RightJustified(count, 8) +
                    " TERMS/THROWS PI= " + Known(kGregorySeries, count) +
                    "\r\n";
  }
  // Kept apart from the case below because the 12-sided estimates appear twice in that output,
  // once in the progress line and once here. The method computes them separately for each place,
  // and both must show the same digits.
  const std::string polygonsBlock12 =
      "\r\nMethod  5 INSCRIBED/CIRCUMSCRIBED METHODFOR         12 TERMS"
      "\r\nINSCRIBED CIRCLE EST OF PI IS " +
      Known(kPolygons, 12, known::kInscribed) +
      "\r\nCIRCUMSCRIBED CIRCLE EST OF PI IS " +
      Known(kPolygons, 12, known::kCircumscribed);
  // These counts sit around the first lines of the schedule. Euler with 25 terms prints at 10 and
  // 20, and its block shows an estimate that no line showed. Gregory with 100 and Monte Carlo with
  // 10 end on a line, so line and block agree. Brouncker needs 11 terms for its tenth pass, and
  // its line gives a count without an estimate.
  const BlockCase cases[] = {
      {"Euler", EulersMethod, kEulerSeries, true, 25,
       "For EULERS METHOD &       10 TERMS/THROWS PI= " +
           Known(kEulerSeries, 10) +
           "\r\nFor EULERS METHOD &       20 TERMS/THROWS PI= " +
           Known(kEulerSeries, 20) +
           "\r\n\r\nMethod  1 EULERS METHOD FOR         25 TERMS"
           "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kEulerSeries, 25)},
      {"Gregory", GregoryMethod, kGregorySeries, true, 100,
       gregoryLines +
           "\r\nMethod  4 GREGORY METHOD FOR        100 TERMS"
           "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kGregorySeries, 100)},
      // Step 10 is the 12-sided polygon, the last.
      {"polygons", InscribedCircumscribedMethod, kPolygons, true, 12,
       "For INSCRIBED/CIRCUMSCRIBED METHOD &       10 SIDES"
       "\r\nPI(INSCR)= " +
           Known(kPolygons, 12, known::kInscribed) +
           " PI(CIRCUM)= " + Known(kPolygons, 12, known::kCircumscribed) +
           "\r\n" + polygonsBlock12},
      {"Brouncker", BrounckerMethod, kBrouncker, true, 11,
       "For BROUNCKER METHOD       10 TERMS CALCULATED\r\n"
       "\r\nMethod  7 BROUNCKER METHOD FOR         11 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kBrouncker, 11)},
      {"Monte Carlo", MonteCarloFromSeed0, kMonteCarlo, true, 10,
       "For MONTE CARLO METHOD &       10 TERMS/THROWS PI= " +
           Known(kMonteCarlo, 10, known::kPiIs) +
           "\r\n\r\nMethod  6 MONTE CARLO METHOD FOR         10 THROWS"
           "\r\nPI IS " +
           Known(kMonteCarlo, 10, known::kPiIs)},
  };
  ExpectBlocks(std::begin(cases), std::end(cases));
}

// Before the tenth pass the printout adds nothing: 10 Brouncker terms make
// nine passes (K = 19 down to 3), and the block is the known one; 11 sides
// are nine steps (3 to 11 sides), and the output is the same as without
// printout.
TEST(ResultBlocksTest, PrintoutAddsNothingBeforeTheTenthPass) {
  // The polygon case takes its expected text from a run with printout off, so it shows only that
  // the two outputs are equal and does not compare the digits for 11 sides with the known table.
  // The method asks for the lines of 11 - 2 = 9 steps and gets an empty list.
  const BlockCase cases[] = {
      {"Brouncker", BrounckerMethod, kBrouncker, true, 10,
       "\r\nMethod  7 BROUNCKER METHOD FOR         10 TERMS"
       "\r\n    ESTIMATED VALUE FOR PI IS " +
           Known(kBrouncker, 10)},
      {"polygons", InscribedCircumscribedMethod, kPolygons, true, 11,
       Output(InscribedCircumscribedMethod, kPolygons, false, 11)},
  };
  ExpectBlocks(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace torvex

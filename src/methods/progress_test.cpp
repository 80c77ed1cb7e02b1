/*
 * Tests the progress schedule and the printed lines by driving ReportProgress pass by pass into an
 * in-memory sink. The expected counts come from DecadeCounts, which shares no code with
 * ProgressState, and the expected text from a literal report or from written-out strings. The two
 * ways of producing lines, counting each pass and walking ProgressLineCounts, are also held
 * against each other. Each run needs a fresh ProgressState, since the state carries the pass count
 * from call to call.
 */
#include "methods/progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "console/record_output.h"
#include "testing/literal_methods.h"
#include "testing/progress_testing.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

using enum MethodId;

constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// d * 10^e for d = 1..9, e >= 1, up to `passes`, written out independently
// of the report's bookkeeping.
std::vector<std::int32_t> DecadeCounts(std::int64_t passes) {
  std::vector<std::int32_t> counts;
  // Both loops work in 64 bits because they step past the limit before stopping: for the largest
  // 32-bit count, d * power reaches 3,000,000,000 and power 10,000,000,000. For 25 the result is
  // {10, 20}.
  for (std::int64_t power = 10; power <= passes; power *= 10) {
    for (std::int64_t d = 1; d <= 9 && d * power <= passes; ++d) {
      counts.push_back(static_cast<std::int32_t>(d * power));
    }
  }
  return counts;
}

// The counts shown on the lines of an output, in order.
std::vector<std::int32_t> ShownCounts(const std::string& text) {
  std::vector<std::int32_t> counts;
  for (std::size_t at = text.find(" & "); at != std::string::npos;
       at = text.find(" & ", at + 1)) {
    // The count is the I8 field straight after the three characters of " & "; stoi skips its
    // leading blanks. Lines of kind kCountOnly have no ampersand and are not found, and a count
    // too wide for the field would be asterisks, which stoi rejects with an exception.
    counts.push_back(std::stoi(text.substr(at + 3, 8)));
  }
  return counts;
}

TEST(ProgressTest, AMillionCallsPrintTheDecadeLinesLikeTheLiteralReport) {
  StringSink fast;
  StringSink literal;
  RecordOutput fastOut(fast);
  RecordOutput literalOut(literal);
  const MethodCall fastCall{fastOut, ChoiceFor(kEulerSeries), true, 0};
  const MethodCall literalCall{literalOut, ChoiceFor(kEulerSeries), true, 0};
  ProgressState state;
  literal::Report report;
  for (std::int32_t pass = 1; pass <= 1'000'000; ++pass) {
    // The estimate differs from pass to pass, so a line printed with another pass's value changes
    // the text, even if its count is right.
    const double estimate = pass * 0.001;
    ReportProgress(fastCall, state,
                   [&] { return ProgressLine::OneEstimate(estimate); });
    report(estimate, -1.0, literalCall);
  }
  EXPECT_EQ(literal.Text(), fast.Text());
  const std::vector<std::int32_t> shown = ShownCounts(fast.Text());
  EXPECT_EQ(DecadeCounts(1'000'000), shown);
  // Nine lines for each of the five decades from 10 to 900,000 make 45, and the line at 1,000,000
  // is the 46th.
  EXPECT_EQ(46u, shown.size());
  EXPECT_EQ(1'000'000, CallCount(state));
}

TEST(ProgressTest, EstimatesAreAskedForOnlyWhenALineIsPrinted) {
  StringSink sink;
  RecordOutput out(sink);
  const MethodCall call{out, ChoiceFor(kGregorySeries), true, 0};
  ProgressState state;
  std::vector<std::int32_t> asked;
  for (std::int32_t pass = 1; pass <= 2500; ++pass) {
    ReportProgress(call, state, [&] {
      // Records the pass at the moment the callable runs. For 2500 passes that is 20 times: nine
      // up to 90, nine up to 900, then 1000 and 2000.
      asked.push_back(pass);
      return ProgressLine::OneEstimate(1.0);
    });
  }
  EXPECT_EQ(DecadeCounts(2500), asked);
}

// The kind alone picks the layout; an estimate of 0.0 or below is printed
// like any other.
TEST(ProgressTest, TheLineKindChoosesTheLayout) {
  struct Case {
    ProgressLine line;
    std::string printed;
  };
  const Case cases[] = {
      {ProgressLine::TwoEstimates(2.5, 0.5),
       "For EULERS METHOD &       10 SIDES\r\n"
       "PI(INSCR)=    2.500000000000000 PI(CIRCUM)=     .500000000000000"},
      {ProgressLine::TwoEstimates(-1.0, 0.0),
       "For EULERS METHOD &       10 SIDES\r\n"
       "PI(INSCR)=   -1.000000000000000 PI(CIRCUM)=     .000000000000000"},
      {ProgressLine::OneEstimate(0.0),
       "For EULERS METHOD &       10 TERMS/THROWS PI=     .000000000000000"},
      {ProgressLine::OneEstimate(3.25),
       "For EULERS METHOD &       10 TERMS/THROWS PI=    3.250000000000000"},
      {ProgressLine::CountOnly(),
       "For EULERS METHOD       10 TERMS CALCULATED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    StringSink sink;
    RecordOutput out(sink);
    const MethodCall call{out, ChoiceFor(kEulerSeries), true, 0};
    ProgressState state;
    // Ten passes are the fewest that print a line, so the whole text of the sink is that one line.
    for (int pass = 1; pass <= 10; ++pass) {
      ReportProgress(call, state, [&] { return c.line; });
    }
    EXPECT_EQ(c.printed, sink.Text());
  }
}

TEST(ProgressTest, LineCountsFollowTheDecadesUpToAnyPassCount) {
  // The first three counts give no line. The others stop on a line, between two lines, just after
  // the interval has grown (110, 1010) or one pass short of a line (999999); the largest also
  // takes the branch in which no further line fits in 32 bits.
  const std::int32_t cases[] = {
      -5, 0, 9, 10, 11, 25, 110, 1010, 999999, 1000000, 1073741823, kInt32Max};
  for (const std::int32_t passes : cases) {
    SCOPED_TRACE(passes);
    EXPECT_EQ(DecadeCounts(passes), ProgressLineCounts(passes));
  }
}

// The wrapped Brouncker run makes 1,073,741,823 passes: a line at 10^9 (too
// wide for I8), and nothing after 2 * 10^9 up to the largest count. The
// passes before are skipped line by line; the passes after the skipped lines
// are counted one by one.
TEST(ProgressTest, CountsNearTheLargest32BitValueNeitherOverflowNorPrintMore) {
  struct Case {
    std::int32_t skipUpTo;  // lines up to this count are skipped
    std::int32_t passes;    // the run's total passes
    std::string expected;
  };
  const Case cases[] = {
      {900'000'000, 1'073'741'823,
       "For BROUNCKER METHOD ******** TERMS CALCULATED"},
      {2'000'000'000, kInt32Max, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passes);
    StringSink sink;
    RecordOutput out(sink);
    const MethodCall call{out, ChoiceFor(kBrouncker), true, 0};
    ProgressState state;
    // Leaves the state as if skipUpTo passes had been made, which holds only because skipUpTo is
    // itself the count of a line. The test of untilNextLine is needed for 2,000,000,000, after
    // which nextLineAt no longer moves on.
    while (state.untilNextLine > 0 && state.nextLineAt <= c.skipUpTo) {
      SkipProgressLine(state);
    }
    // Makes passes - skipUpTo calls, 173,741,823 in the first case. Starting at skipUpTo with `<`
    // keeps `pass` from being incremented beyond the largest 32-bit value in the second.
    for (std::int32_t pass = c.skipUpTo; pass < c.passes; ++pass) {
      ReportProgress(call, state, [] { return ProgressLine::CountOnly(); });
    }
    EXPECT_EQ(c.expected, sink.Text());
    // In the second case the 147,483,647 calls take untilNextLine from -1 to -147,483,648; with
    // nextLineAt at 1,999,999,999 the total is still 2,147,483,647.
    EXPECT_EQ(c.passes, CallCount(state));
  }
}

TEST(ProgressTest, WritingLinesDirectlyMatchesCountingPasses) {
  StringSink counted;
  StringSink direct;
  RecordOutput countedOut(counted);
  RecordOutput directOut(direct);
  ProgressState countedState;
  for (std::int32_t pass = 1; pass <= 5000; ++pass) {
    ReportProgress(MethodCall{countedOut, ChoiceFor(kJapaneseMethod), true, 0},
                   countedState,
                   [&] { return ProgressLine::OneEstimate(pass / 1000.0); });
  }
  // This is how the polygon method prints its lines: no state is kept, and the estimate is worked
  // out from the count alone.
  for (const std::int32_t count : ProgressLineCounts(5000)) {
    WriteProgressLine(
        MethodCall{directOut, ChoiceFor(kJapaneseMethod), true, 0}, count,
        ProgressLine::OneEstimate(count / 1000.0));
  }
  EXPECT_EQ(counted.Text(), direct.Text());
}

}  // namespace
}  // namespace torvex

#include "console/record_output.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "testing/record_output_probe.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

constexpr RecordFormat kGap = "(/)";
constexpr RecordFormat kStars = "(1X, '****')";
constexpr RecordFormat kTermsPrompt = "(5X, 'ENTER NUMBER OF TERMS ', \\)";
constexpr RecordFormat kWarning = "(/, 5X, '**WARNING**')";
constexpr RecordFormat kMethodLine = "(/, 1X, 'Method ', I2, 1X, A)";
constexpr RecordFormat kEmptyText = "(3X, A)";

class RecordOutputTest : public ::testing::Test {
 protected:
  StringSink sink;
  RecordOutput out{sink};
};

TEST_F(RecordOutputTest, GapAtProgramStartGivesTwoEmptyLines) {
  out.WriteStatement(kGap);
  out.WriteStatement(kStars);
  EXPECT_EQ("\r\n\r\n****", sink.Text());
  EXPECT_TRUE(out.LineState().lineOpen);
}

TEST_F(RecordOutputTest, PromptOnAnOpenLineStartsANewLineAndHolds) {
  out.WriteStatement(kStars);
  sink.Clear();
  out.WriteStatement(kTermsPrompt);
  EXPECT_EQ("\r\n    ENTER NUMBER OF TERMS ", sink.Text());
  EXPECT_TRUE(out.LineState().held);
}

TEST_F(RecordOutputTest, EmptyRecordAfterHeldPromptAddsOneBlank) {
  out.WriteStatement(kTermsPrompt);
  out.WriteStatement(kWarning);
  EXPECT_EQ("    ENTER NUMBER OF TERMS  \r\n    **WARNING**", sink.Text());
}

TEST_F(RecordOutputTest, SharedReadEndsTheLineItself) {
  out.WriteStatement(kTermsPrompt);
  out.BeginInput();
  out.EndInput();
  sink.Clear();
  out.WriteStatement(kMethodLine, 1, "EULERS METHOD");
  // The empty record goes where the cursor stands and shows nothing.
  EXPECT_EQ("\r\nMethod  1 EULERS METHOD", sink.Text());
}

TEST_F(RecordOutputTest, SharedReadAtEndOfInputLeavesTheLineOpen) {
  out.WriteStatement(kTermsPrompt);
  out.BeginInput();  // no EndInput: the read met the end of input
  sink.Clear();
  out.WriteStatement(kTermsPrompt);
  EXPECT_EQ("\r\n    ENTER NUMBER OF TERMS ", sink.Text());
}

TEST_F(RecordOutputTest, BeginInputEndsAnUnheldLine) {
  out.WriteStatement(kStars);
  out.BeginInput();
  EXPECT_EQ("****\r\n", sink.Text());
  out.BeginInput();  // still open: the state keeps lineOpen
  EXPECT_EQ("****\r\n\r\n", sink.Text());
  out.WriteStatement(kTermsPrompt);
  sink.Clear();
  out.BeginInput();  // held: nothing
  EXPECT_EQ("", sink.Text());
  EXPECT_FALSE(out.LineState().held);
}

TEST_F(RecordOutputTest, UnsharedReadKeepsTheHold) {
  out.WriteStatement(kTermsPrompt);
  sink.Clear();
  out.WriteStatement(kMethodLine, 1, "EULERS METHOD");
  EXPECT_EQ(" \r\nMethod  1 EULERS METHOD", sink.Text());
}

TEST_F(RecordOutputTest, BlanksShowOnlyWhenSomethingFollows) {
  out.WriteStatement(kEmptyText, std::string_view());
  EXPECT_EQ("  ", sink.Text());
  sink.Clear();
  out.WriteStatement("(1X, 'A', 5X, /, 3X, 'B', 5X)");
  EXPECT_EQ("\r\nA\r\n  B", sink.Text());
}

// Only the probe can hand over fewer values than value items.
TEST_F(RecordOutputTest, OutputStopsAtTheFirstValueItemWithoutAValue) {
  RecordOutputProbe::WriteUnchecked(out, "(1X, 'A', 2X, I2, 'B', \\)", {});
  EXPECT_EQ("A", sink.Text());
  EXPECT_FALSE(out.LineState().held);  // the hold was never reached
}

// Every kind of value in its field, from each type a statement may pass.
TEST_F(RecordOutputTest, CheckedValuesFillTheirFields) {
  static constexpr RecordFormat kEveryField =
      "(1X, I2, '|', I10, '|', A, '|', A10, '|', A3, '|', F20.15, /, 3X, A)";
  const std::string_view name = "EULERS METHOD";
  const char* const cut = "ABCDE";
  out.WriteStatement(kEveryField, 8, std::int32_t{-2147483647}, name, "PI", cut,
                     3.141592653589793, std::string_view());
  EXPECT_EQ(
      " 8|**********|EULERS METHOD|        PI|ABC|   3.141592653589793"
      "\r\n  ",
      sink.Text());
}

TEST_F(RecordOutputTest, StringLiteralLayout) {
  out.WriteStatement("(1X, 'N=', I3, 1X, F20.15, \\)", -12, 0.5);
  EXPECT_EQ("N=-12     .500000000000000", sink.Text());
  EXPECT_TRUE(out.LineState().held);
}

// The probe passes a value of another kind than its item; this is what the
// renderer makes of it.
TEST_F(RecordOutputTest, UncheckedValueOfAnotherKind) {
  const OutputValue values[] = {2.5, 3, 4};
  RecordOutputProbe::WriteUnchecked(out, "(1X, I2, F20.15, '|', A, '|')",
                                    values);
  EXPECT_EQ(" 0   3.000000000000000||", sink.Text());
}

TEST_F(RecordOutputTest, ControlCharacters) {
  struct Case {
    LayoutFor<> layout;
    bool lineOpen;
    std::string_view bytes;
  } const cases[] = {
      {"('0X')", false, "\r\nX"},
      {"('0X')", true, "\r\n\r\nX"},
      {"('1X')", false, "\r\n\f\b \rX"},
      {"('1X')", true, "\r\n\f\b \rX"},
      {"('+X')", true, "\rX"},
      {"('#X')", true, "\r\nX"},
      {"('#X')", false, "X"},
  };
  for (const Case& c : cases) {
    StringSink s;
    RecordOutput o(s);
    if (c.lineOpen) o.WriteStatement(kStars);
    s.Clear();
    o.WriteStatement(c.layout);
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(c.bytes, s.Text());
  }
}

TEST_F(RecordOutputTest, FinishOutputEndsAnOpenLineOnce) {
  out.WriteStatement(kStars);
  out.FinishOutput();
  out.FinishOutput();
  EXPECT_EQ("****\r\n", sink.Text());
}

class FailingSink final : public ByteSink {
 public:
  int Write(std::string_view bytes) override {
    ++writes;
    return bytes.empty() ? 0 : ENOSPC;
  }
  int writes = 0;
};

TEST(RecordOutputFailureTest, FirstFailureStopsAllLaterWrites) {
  FailingSink sink;
  RecordOutput out(sink);
  out.WriteStatement(kGap);
  out.WriteStatement(kStars);
  out.FinishOutput();
  EXPECT_TRUE(out.Failed());
  EXPECT_EQ(ENOSPC, out.Failure());
  EXPECT_EQ(1, sink.writes);
}

}  // namespace
}  // namespace torvex

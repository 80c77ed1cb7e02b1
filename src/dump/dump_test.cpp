#include "dump/dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/record_output.h"
#include "dump/digit_table.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

// On a fresh output the heading's empty first record writes nothing; every
// later record begins with CR LF, and 1X shows nothing, 3X two blanks.
std::string Dump(std::int32_t places) {
  StringSink sink;
  RecordOutput out(sink);
  DumpDigits(MethodCall{out, ChoiceFor(MethodId::kDigitDump), false, places});
  return sink.Text();
}

struct Case {
  std::int32_t places;
  std::string_view text;
};

TEST(DumpDigitsTest, ShortDumps) {
  const Case cases[] = {
      {0, "\r\nDUMP PI TO          0 DECIMAL PLACES BELOW\r\n  "},
      {5, "\r\nDUMP PI TO          5 DECIMAL PLACES BELOW\r\n  14159"},
      {10, "\r\nDUMP PI TO         10 DECIMAL PLACES BELOW\r\n  1415926535"},
      {11, "\r\nDUMP PI TO         11 DECIMAL PLACES BELOW\r\n  1415926535 8"},
      {20,
       "\r\nDUMP PI TO         20 DECIMAL PLACES BELOW\r\n"
       "  1415926535 8979323846"},
      {30,
       "\r\nDUMP PI TO         30 DECIMAL PLACES BELOW\r\n"
       "  1415926535 8979323846 2643383279"},
      {49,
       "\r\nDUMP PI TO         49 DECIMAL PLACES BELOW\r\n"
       "  1415926535 8979323846 2643383279 5028841971 693993751"},
      {50,
       "\r\nDUMP PI TO         50 DECIMAL PLACES BELOW\r\n"
       "3.1415926535 8979323846 2643383279 5028841971 6939937510\r\n"
       "  "},
      {51,
       "\r\nDUMP PI TO         51 DECIMAL PLACES BELOW\r\n"
       "3.1415926535 8979323846 2643383279 5028841971 6939937510\r\n"
       "  5"},
      {100,
       "\r\nDUMP PI TO        100 DECIMAL PLACES BELOW\r\n"
       "3.1415926535 8979323846 2643383279 5028841971 6939937510\r\n"
       "  5820974944 5923078164 0628620899 8628034825 3421170679\r\n"
       "  "},
      {131,
       "\r\nDUMP PI TO        131 DECIMAL PLACES BELOW\r\n"
       "3.1415926535 8979323846 2643383279 5028841971 6939937510\r\n"
       "  5820974944 5923078164 0628620899 8628034825 3421170679\r\n"
       "  8214808651 3282306647 0938446095 5"},
      // Negative counts: the heading as given, then no digits.
      {-1, "\r\nDUMP PI TO         -1 DECIMAL PLACES BELOW\r\n  "},
      {-2147483647 - 1, "\r\nDUMP PI TO ********** DECIMAL PLACES BELOW\r\n  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places);
    EXPECT_EQ(c.text, Dump(c.places));
  }
}

// The lines for `places` (0 to 10000), set from the table's digits: 50 to a
// line in groups of ten, 3. before the first full line, two blanks before
// every other line, and a last line with whatever is left.
std::string DigitLines(std::int32_t places) {
  std::string digits;
  for (std::int32_t k = 1; k <= kDigitGroupCount; ++k) digits += DigitGroup(k);
  std::string text;
  std::int32_t done = 0;
  auto appendLine = [&](std::string_view front, std::int32_t length) {
    text += "\r\n";
    text += front;
    for (std::int32_t i = 0; i < length; ++i) {
      if (i > 0 && i % 10 == 0) text += ' ';
      text +=
          digits[static_cast<std::size_t>(done) + static_cast<std::size_t>(i)];
    }
    done += length;
  };
  while (places - done >= 50) appendLine(done == 0 ? "3." : "  ", 50);
  appendLine("  ", places - done);
  return text;
}

TEST(DumpDigitsTest, LongDumps) {
  const Case cases[] = {
      {999, "\r\nDUMP PI TO        999 DECIMAL PLACES BELOW"},
      {9999, "\r\nDUMP PI TO       9999 DECIMAL PLACES BELOW"},
      {10000, "\r\nDUMP PI TO      10000 DECIMAL PLACES BELOW"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.places);
    EXPECT_EQ(std::string(c.text) + DigitLines(c.places), Dump(c.places));
  }
}

TEST(DumpDigitsTest, AllTenThousandPlaces) {
  const std::string text = Dump(10000);
  // Heading, 200 full lines, and the empty last line.
  std::size_t lineEnds = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;
       at = text.find("\r\n", at + 2)) {
    ++lineEnds;
  }
  EXPECT_EQ(202u, lineEnds);
  EXPECT_TRUE(text.ends_with(" 5256375678\r\n  "))
      << text.substr(text.size() - 80);
}

// Counts past the table never get through count entry; should one arrive,
// the heading shows it and the lines stop at the table's end.
TEST(DumpDigitsTest, CountsPastTheTableStopAtItsEnd) {
  EXPECT_EQ(
      "\r\nDUMP PI TO      10001 DECIMAL PLACES BELOW" + DigitLines(10000),
      Dump(10001));
  EXPECT_EQ(
      "\r\nDUMP PI TO 2147483647 DECIMAL PLACES BELOW" + DigitLines(10000),
      Dump(2147483647));
}

TEST(DumpDigitsTest, LaterCallPrintsTheSameLines) {
  StringSink sink;
  RecordOutput out(sink);
  DumpDigits(MethodCall{out, ChoiceFor(MethodId::kDigitDump), true, 51});
  const std::string first = sink.Text();
  DumpDigits(MethodCall{out, ChoiceFor(MethodId::kDigitDump), false, 10000});
  DumpDigits(MethodCall{out, ChoiceFor(MethodId::kDigitDump), false, -3});
  sink.Clear();
  DumpDigits(MethodCall{out, ChoiceFor(MethodId::kDigitDump), true, 51});
  // The line left open by the call before is ended first, so the heading's
  // empty record now shows as an empty line.
  EXPECT_EQ("\r\n" + first, sink.Text());
}

}  // namespace
}  // namespace torvex

#include "console/field_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "console/record_format.h"

namespace torvex {
namespace {

std::string Integer(std::int32_t value, int width) {
  std::string s;
  AppendInteger(s, value, width);
  return s;
}

std::string Text(std::string_view value, int width) {
  std::string s;
  AppendText(s, value, width);
  return s;
}

std::string Fixed(double value, int width = 20, int decimals = 15) {
  std::string s;
  AppendFixed(s, value, width, decimals);
  return s;
}

TEST(FieldTextTest, Integer) {
  struct Case {
    std::int32_t value;
    int width;
    std::string_view text;
  } const cases[] = {
      {8, 2, " 8"},
      {0, 1, "0"},
      {-1, 2, "-1"},
      {-10, 2, "**"},
      {1000000, 9, "  1000000"},
      {999999999, 9, "999999999"},
      {1000000000, 9, "*********"},
      {2147483647, 9, "*********"},
      {2147483647, 10, "2147483647"},
      {-2147483647, 10, "**********"},
      {std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
      {-5, 10, "        -5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.text, Integer(c.value, c.width));
  }
}

TEST(FieldTextTest, Text) {
  EXPECT_EQ("DUMP PI", Text("DUMP PI", 0));
  EXPECT_EQ("", Text("", 0));
  EXPECT_EQ("1415926535", Text("1415926535", 10));
  EXPECT_EQ("     14159", Text("14159", 10));
  EXPECT_EQ("DUMP", Text("DUMP PI", 4));
  EXPECT_EQ("          ", Text("", 10));
}

TEST(FieldTextTest, FixedExamples) {
  struct Case {
    double value;
    std::string_view text;
  } const cases[] = {
      {3.141592653589793, "   3.141592653589793"},
      {0.5, "    .500000000000000"},
      {0.0, "    .000000000000000"},
      {-0.0, "    .000000000000000"},
      {12.5, "  12.500000000000000"},
      {1.0, "   1.000000000000000"},
      {-1.5, "  -1.500000000000000"},
      {9999.9999999999, "9999.999999999900000"},
      {10000.0, "********************"},
      {-999.0, "-999.000000000000000"},
      {-1000.0, "********************"},
      {1e300, "********************"},
      // The 16th significant digit is the last one shown for values in
      // [1, 10); below 1 one more place shows, and it is a 0.
      {2.4494897427831781, "   2.449489742783178"},
      {0.1, "    .100000000000000"},
      {0.123456789012345678, "    .123456789012346"},
      // Rounded to 16 digits first: 0.0000000000000004 shows as 0.
      {4e-16, "    .000000000000000"},
      {-4e-16, "    .000000000000000"},
      {5e-16, "    .000000000000001"},
      {-5e-16, "   -.000000000000001"},
      {0.9999999999999999, "   1.000000000000000"},
      {std::nan(""), "********************"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(c.text, Fixed(c.value));
  }
}

// Exact ties, k * 2^-n with 17 significant digits ending in 5: the first
// step takes the even 16th digit, where half-up would take the next one
// whenever that digit is even. The expected fields are the exact decimal
// expansions in the comments, rounded as the header says.
TEST(FieldTextTest, FixedTiesInTheFirstStepGoToEven) {
  struct Case {
    const char* what;
    double value;
    std::string_view text;
  } const cases[] = {
      // 1.0000152587890625: half-up would end in 3.
      {"1 + 2^-16", 1.0 + 0x1p-16, "   1.000015258789062"},
      {"-(1 + 2^-16)", -(1.0 + 0x1p-16), "  -1.000015258789062"},
      // 1.0000457763671875: the 16th digit is odd, so the tie rounds up.
      {"1 + 3 * 2^-16", 1.0 + 3 * 0x1p-16, "   1.000045776367188"},
      // One unit in the last place above the tie is no tie.
      {"1 + 2^-16 + 2^-52", 1.0 + 0x1p-16 + 0x1p-52, "   1.000015258789063"},
      // 10.000030517578125 and 10.000091552734375: the 16th digit is the
      // 14th decimal, and the 15th is 0.
      {"10 + 2^-15", 10.0 + 0x1p-15, "  10.000030517578120"},
      {"10 + 3 * 2^-15", 10.0 + 3 * 0x1p-15, "  10.000091552734380"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.text, Fixed(c.value));
  }
}

// The 16-digit form ends in an exact 5 one place past the last decimal:
// half-up, where ties to even would end in 4.
TEST(FieldTextTest, FixedHalfInTheSecondStepRoundsUp) {
  // 0.12345678901234449775...: 0.1234567890123445 at 16 digits.
  EXPECT_EQ("    .123456789012345", Fixed(0.1234567890123445));
  // 0.01234567890123450077...: 0.01234567890123450 at 16 digits.
  EXPECT_EQ("    .012345678901235", Fixed(0.01234567890123450));
}

TEST(FieldTextTest, FixedOtherShapes) {
  EXPECT_EQ("  .5", Fixed(0.5, 4, 1));
  EXPECT_EQ("1.0", Fixed(0.96, 3, 1));  // half-up carries into the integer
  EXPECT_EQ("***", Fixed(9.96, 3, 1));  // and the carry can overflow
  EXPECT_EQ(" .3", Fixed(0.25, 3, 1));  // a dropped half rounds up
}

// Pieces of text one after the other, and n characters c.
std::string Joined(std::initializer_list<std::string_view> pieces) {
  std::string s;
  for (const std::string_view piece : pieces) s.append(piece);
  return s;
}

std::string Repeated(std::size_t n, char c) { return std::string(n, c); }

// The widest fields a layout allows, where every place of the field is
// filled: the digits of the 16-digit form, then zeros.
TEST(FieldTextTest, FixedAtTheLayoutLimit) {
  static_assert(kMaxLayoutNumber == 999);
  struct Case {
    double value;
    int decimals;
    std::string expected;
  };
  const Case cases[] = {
      {0.5, 998, Joined({".5", Repeated(997, '0')})},
      {-0.5, 998, Repeated(999, '*')},  // the sign needs a 1000th column
      {-3.141592653589793, 996,
       Joined({"-3.141592653589793", Repeated(981, '0')})},
      // 1.7976931348623157e308 at 16 digits
      {std::numeric_limits<double>::max(), 1,
       Joined(
           {Repeated(688, ' '), "1797693134862316", Repeated(293, '0'), ".0"})},
      // 4.9406564584124654e-324 at 16 digits
      {std::numeric_limits<double>::denorm_min(), 998,
       Joined(
           {".", Repeated(323, '0'), "4940656458412465", Repeated(659, '0')})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_EQ(999u, c.expected.size());
    EXPECT_EQ(c.expected, Fixed(c.value, 999, c.decimals));
  }
}

}  // namespace
}  // namespace torvex

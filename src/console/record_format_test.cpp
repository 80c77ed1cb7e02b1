#include "console/record_format.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "console/output_value.h"

namespace torvex {
namespace {

constexpr RecordFormat kSample =
    "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' TERMS', /, 5X, "
    "'ESTIMATED VALUE FOR PI IS ', F20.15)";

// The parse happens at compile time; these pin what it gives.
static_assert(kSample.Items().size() == 14);
static_assert(kSample.Items()[0].kind == EditKind::kBreak);
static_assert(kSample.Items()[2] ==
              EditItem{EditKind::kLiteral, "Method ", 0, 0});
static_assert(kSample.Items()[13] == EditItem{EditKind::kFixed, {}, 20, 15});

TEST(RecordFormatTest, ParsesEveryEditItem) {
  constexpr RecordFormat layout = "( 5X , 'a b' ,/, I9, A, A10, F20.15, \\ )";
  const EditItem expected[] = {
      {EditKind::kBlanks, {}, 5, 0},  {EditKind::kLiteral, "a b", 0, 0},
      {EditKind::kBreak, {}, 0, 0},   {EditKind::kInteger, {}, 9, 0},
      {EditKind::kText, {}, 0, 0},    {EditKind::kText, {}, 10, 0},
      {EditKind::kFixed, {}, 20, 15}, {EditKind::kHold, {}, 0, 0},
  };
  ASSERT_EQ(std::size(expected), layout.Items().size());
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i], layout.Items()[i]);
  }
}

TEST(RecordFormatTest, AdjacentLiteralsStaySeparateItems) {
  constexpr RecordFormat layout = "(1X, 'ab', 'cd')";
  ASSERT_EQ(3U, layout.Items().size());
  EXPECT_EQ("ab", layout.Items()[1].text);
  EXPECT_EQ("cd", layout.Items()[2].text);
}

// A checked layout holds the same items as the plain parse.
constexpr LayoutFor<std::int32_t, std::string_view> kChecked =
    "(/, 1X, 'Method ', I2, 1X, A)";
static_assert(kChecked.Format().Items().size() == 6);
static_assert(kChecked.Format().Items()[3] ==
              EditItem{EditKind::kInteger, {}, 2, 0});
static_assert(kChecked.Format().Items()[5] ==
              EditItem{EditKind::kText, {}, 0, 0});

// The kinds of the types a statement may hand over; everything else is
// unsupported, so that no value changes its kind on the way.
static_assert(ValueKindOf<std::int32_t>() == ValueKind::kInteger);
static_assert(ValueKindOf<const std::int32_t&>() == ValueKind::kInteger);
static_assert(ValueKindOf<double>() == ValueKind::kReal);
static_assert(ValueKindOf<std::string_view>() == ValueKind::kText);
static_assert(ValueKindOf<const char*>() == ValueKind::kText);
static_assert(ValueKindOf<char*>() == ValueKind::kText);
static_assert(ValueKindOf<const char (&)[4]>() == ValueKind::kText);
static_assert(ValueKindOf<char[4]>() == ValueKind::kText);
static_assert(ValueKindOf<bool>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<char>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<signed char>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<unsigned char>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<std::int16_t>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<std::uint32_t>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<std::int64_t>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<float>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<long double>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<std::string>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<OutputValue>() == ValueKind::kUnsupported);
static_assert(ValueKindOf<const int*>() == ValueKind::kUnsupported);

constexpr ValueKind kI = ValueKind::kInteger;
constexpr ValueKind kT = ValueKind::kText;
constexpr ValueKind kR = ValueKind::kReal;
constexpr ValueKind kU = ValueKind::kUnsupported;

// The check of a layout for values of these kinds, as the build makes it.
constexpr LayoutFault Check(std::string_view notation,
                            std::initializer_list<ValueKind> kinds = {}) {
  return CheckLayout(notation,
                     std::span<const ValueKind>(kinds.begin(), kinds.size()));
}

// The examples of the header.
static_assert(Check("(1X, I2, F20.15)", {kI, kR}) == LayoutFault::kNone);
static_assert(Check("(1X, I2, F20.15)", {kI}) == LayoutFault::kTooFewValues);
static_assert(Check("(1X, I2)", {kR}) == LayoutFault::kRealValueForIntegerItem);
static_assert(Check("(1X, 'A)") == LayoutFault::kUnclosedLiteral);

// Layouts that are well formed, with the values they take.
static_assert(Check("(/)") == LayoutFault::kNone);
static_assert(Check("(\\)") == LayoutFault::kNone);
static_assert(Check("  ( 1X ,'A' , \\ )  ") == LayoutFault::kNone);
static_assert(Check("('a, b) \\ c')") == LayoutFault::kNone);
static_assert(Check("('')") == LayoutFault::kNone);
static_assert(Check("(1X, 'ab', 'cd', /, /)") == LayoutFault::kNone);
static_assert(Check("(I9, A, A10, F20.15)", {kI, kT, kT, kR}) ==
              LayoutFault::kNone);
static_assert(Check("(5X, 'N ', I2, \\)", {kI}) == LayoutFault::kNone);
static_assert(Check("(I999, A999, F999.999, 999X)", {kI, kT, kR}) ==
              LayoutFault::kNone);
static_assert(Check("(I0999)", {kI}) == LayoutFault::kNone);

// 40 items are the most a layout holds.
constexpr std::string_view kFortyItems =
    "(1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,"
    "1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X)";
constexpr std::string_view kFortyOneItems =
    "(1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,"
    "1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X,1X)";
static_assert(RecordFormat::kMaxItems == 40);
static_assert(Check(kFortyItems) == LayoutFault::kNone);
static_assert(Check(kFortyOneItems) == LayoutFault::kTooManyItems);

// Each fault of the notation.
static_assert(Check("") == LayoutFault::kMissingOpenParenthesis);
static_assert(Check("1X, 'A')") == LayoutFault::kMissingOpenParenthesis);
static_assert(Check("[1X]") == LayoutFault::kMissingOpenParenthesis);
static_assert(Check("(") == LayoutFault::kMissingCloseParenthesis);
static_assert(Check("(1X, 'A'") == LayoutFault::kMissingCloseParenthesis);
static_assert(Check("(1X,") == LayoutFault::kMissingCloseParenthesis);
static_assert(Check("(1X) 'A'") == LayoutFault::kTextAfterLayout);
static_assert(Check("(1X))") == LayoutFault::kTextAfterLayout);
static_assert(Check("(1X, 'A)") == LayoutFault::kUnclosedLiteral);
static_assert(Check("(')") == LayoutFault::kUnclosedLiteral);
static_assert(Check("()") == LayoutFault::kEmptyItem);
static_assert(Check("(1X, , 'A')") == LayoutFault::kEmptyItem);
static_assert(Check("(1X, )") == LayoutFault::kEmptyItem);
static_assert(Check("(E20.15)") == LayoutFault::kUnknownItem);
static_assert(Check("(X)") == LayoutFault::kUnknownItem);
static_assert(Check("(i2)", {kI}) == LayoutFault::kUnknownItem);
static_assert(Check("(\"A\")") == LayoutFault::kUnknownItem);
static_assert(Check("(1X 'A')") == LayoutFault::kMissingComma);
static_assert(Check("('A' 'B')") == LayoutFault::kMissingComma);
static_assert(Check("(I2; A)", {kI, kT}) == LayoutFault::kMissingComma);
static_assert(Check("(A 10)", {kT}) == LayoutFault::kMissingComma);
static_assert(Check("(I)", {kI}) == LayoutFault::kMissingNumber);
static_assert(Check("(I 2)", {kI}) == LayoutFault::kMissingNumber);
static_assert(Check("(F.15)", {kR}) == LayoutFault::kMissingNumber);
static_assert(Check("(F20.)", {kR}) == LayoutFault::kMissingNumber);
static_assert(Check("(I1000)", {kI}) == LayoutFault::kNumberTooLarge);
static_assert(Check("(A1000)", {kT}) == LayoutFault::kNumberTooLarge);
static_assert(Check("(F20.1000)", {kR}) == LayoutFault::kNumberTooLarge);
static_assert(Check("(1000X)") == LayoutFault::kNumberTooLarge);
static_assert(Check("(I99999999999)", {kI}) == LayoutFault::kNumberTooLarge);
static_assert(Check("(I0)", {kI}) == LayoutFault::kZeroWidth);
static_assert(Check("(A0)", {kT}) == LayoutFault::kZeroWidth);
static_assert(Check("(F0.15)", {kR}) == LayoutFault::kZeroWidth);
static_assert(Check("(0X)") == LayoutFault::kZeroWidth);
static_assert(Check("(F20.0)", {kR}) == LayoutFault::kZeroDecimals);
static_assert(Check("(F20)", {kR}) == LayoutFault::kMissingDecimalPoint);
static_assert(Check("(F20,15)", {kR}) == LayoutFault::kMissingDecimalPoint);
static_assert(Check("(5, 'A')") == LayoutFault::kMissingX);
static_assert(Check("(5Y)") == LayoutFault::kMissingX);
static_assert(Check("(5 X)") == LayoutFault::kMissingX);
static_assert(Check("(\\, 1X)") == LayoutFault::kHoldNotAtEnd);
static_assert(Check("(1X, \\, \\)") == LayoutFault::kHoldNotAtEnd);

// The first fault from the left is the one reported.
static_assert(Check("(I0, 'A)", {kI}) == LayoutFault::kZeroWidth);
static_assert(Check("(\\, 'A)") == LayoutFault::kUnclosedLiteral);

// A malformed layout is reported as such, whatever the values.
static_assert(Check("(I2, \\, 1X)", {kR, kR}) == LayoutFault::kHoldNotAtEnd);
static_assert(Check("(I2", {kI}) == LayoutFault::kMissingCloseParenthesis);

// Each fault of the values.
static_assert(Check("(1X, I2)") == LayoutFault::kTooFewValues);
static_assert(Check("(1X, I2, A)", {kI}) == LayoutFault::kTooFewValues);
static_assert(Check("(1X, I2, \\)") == LayoutFault::kTooFewValues);
static_assert(Check("(1X, 'A')", {kI}) == LayoutFault::kTooManyValues);
static_assert(Check("(1X, I2)", {kI, kI}) == LayoutFault::kTooManyValues);
static_assert(Check("(1X, I2)", {kU}) == LayoutFault::kUnsupportedValue);
static_assert(Check("(1X)", {kU}) == LayoutFault::kUnsupportedValue);
static_assert(Check("(I2)", {kT}) == LayoutFault::kTextValueForIntegerItem);
static_assert(Check("(I2)", {kR}) == LayoutFault::kRealValueForIntegerItem);
static_assert(Check("(A)", {kI}) == LayoutFault::kIntegerValueForTextItem);
static_assert(Check("(A10)", {kR}) == LayoutFault::kRealValueForTextItem);
static_assert(Check("(F20.15)", {kI}) == LayoutFault::kIntegerValueForRealItem);
static_assert(Check("(F20.15)", {kT}) == LayoutFault::kTextValueForRealItem);

// The values are matched in order: the first item that does not fit is the
// one reported, and an unsupported type before anything else.
static_assert(Check("(I2, F20.15)", {kR, kI}) ==
              LayoutFault::kRealValueForIntegerItem);
static_assert(Check("(A, I2, F20.15)", {kT, kI, kI}) ==
              LayoutFault::kIntegerValueForRealItem);
static_assert(Check("(I2, A)", {kR}) == LayoutFault::kRealValueForIntegerItem);
static_assert(Check("(I2)", {kR, kR}) == LayoutFault::kRealValueForIntegerItem);
static_assert(Check("(I2, A)", {kT, kU}) == LayoutFault::kUnsupportedValue);

// The same check at run time gives the same answers; this also puts the
// parser under the coverage and sanitizer builds.
TEST(CheckLayoutTest, RunsAtRunTimeAsAtCompileTime) {
  struct Case {
    std::string_view notation;
    std::vector<ValueKind> kinds;
    LayoutFault fault;
  };
  const Case cases[] = {
      {"(1X, 'Method ', I2, 1X, A, 1X, F20.15, \\)",
       {kI, kT, kR},
       LayoutFault::kNone},
      {kFortyOneItems, {}, LayoutFault::kTooManyItems},
      {"(1X, 'A)", {}, LayoutFault::kUnclosedLiteral},
      {"(I2, \\, A)", {kI, kT}, LayoutFault::kHoldNotAtEnd},
      {"(I1000)", {kI}, LayoutFault::kNumberTooLarge},
      {"(I2, A)", {kI}, LayoutFault::kTooFewValues},
      {"(I2)", {kI, kT}, LayoutFault::kTooManyValues},
      {"(A, F20.15)", {kT, kI}, LayoutFault::kIntegerValueForRealItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.notation));
    EXPECT_EQ(c.fault, CheckLayout(c.notation, c.kinds));
  }
}

}  // namespace
}  // namespace torvex

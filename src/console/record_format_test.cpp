#include "console/record_format.h"

#include <gtest/gtest.h>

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

// A malformed layout such as "(1X, 'open)" or "(I2, \\, 1X)" does not
// compile: the constructor is consteval and reaches a non-constexpr function.

}  // namespace
}  // namespace torvex

#include "menu/menu_choices.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

// The names, trimmed lengths, prompts and limits of the documented choices:
// the names and their printed lengths 13, 13, 15, 14, 30, 18, 16 and 7; the
// maxima of 1,000,000 and of 10,000 decimal places; at least 3 sides; no
// count at all for the arctangent identity.
TEST(MenuChoicesTest, NamesPromptsAndLimitsAsDocumented) {
  using enum MethodId;
  struct Row {
    MethodId id;
    std::string_view name;  // as printed
    std::int32_t trimmedLength;
    std::string_view prompt;  // empty: the choice takes no count
    std::int32_t maximum;
    std::int32_t minimum;
  };
  constexpr std::int32_t kNone = CountRule::kNoMinimum;
  const Row rows[] = {
      {kEulerSeries, "EULERS METHOD", 13, "ENTER NUMBER OF TERMS ", 1000000,
       kNone},
      {kArctanIdentity, "ARCTAN METHOD", 13, "", 0, kNone},
      {kJapaneseMethod, "JAPANESE METHOD", 15, "ENTER NUMBER OF TERMS ",
       1000000, kNone},
      {kGregorySeries, "GREGORY METHOD", 14, "ENTER NUMBER OF TERMS ", 1000000,
       kNone},
      {kPolygons, "INSCRIBED/CIRCUMSCRIBED METHOD", 30,
       "ENTER NUMBER OF SIDES ", 1000000, 3},
      {kMonteCarlo, "MONTE CARLO METHOD", 18, "ENTER NUMBER OF THROWS ",
       1000000, kNone},
      {kBrouncker, "BROUNCKER METHOD", 16, "ENTER NUMBER OF TERMS ", 1000000,
       kNone},
      {kDigitDump, "DUMP PI", 7, "ENTER NUMBER OF DECIMAL PLACES FOR PI DUMP ",
       10000, kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const MenuChoice& choice = ChoiceFor(row.id);
    EXPECT_EQ(row.id, choice.id);
    EXPECT_EQ(std::string(row.name).append(kNameLength - row.name.size(), ' '),
              choice.name);
    EXPECT_EQ(row.trimmedLength, choice.trimmedLength);
    EXPECT_EQ(row.name, choice.TrimmedName());
    if (row.prompt.empty()) {
      EXPECT_FALSE(choice.count.has_value());
      continue;
    }
    ASSERT_TRUE(choice.count.has_value());
    EXPECT_EQ(row.maximum, choice.count->maximum);
    EXPECT_EQ(row.minimum, choice.count->minimum);
    EXPECT_EQ(row.minimum != kNone, choice.count->belowMinimum != nullptr);
    StringSink sink;
    RecordOutput out(sink);
    out.WriteStatement(*choice.count->prompt);
    EXPECT_EQ("    " + std::string(row.prompt), sink.Text());
  }
}

// The menu's last choice is the digit dump, whatever comes before it.
TEST(MenuChoicesTest, TheDumpIsTheLastChoice) {
  EXPECT_EQ(MethodId::kDigitDump, kMenuChoices.back().id);
  EXPECT_EQ(kMethodCount, Number(MethodId::kDigitDump));
}

TEST(MenuChoicesTest, OnlyTheMenusNumbersNameAChoice) {
  for (const std::int32_t answer :
       {0, kMethodCount + 1, -1, 2147483647, -2147483647 - 1}) {
    SCOPED_TRACE(answer);
    EXPECT_FALSE(MethodIdOf(answer).has_value());
  }
  for (std::int32_t answer = 1; answer <= kMethodCount; ++answer) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(MethodIdOf(answer).has_value());
    EXPECT_EQ(answer, Number(*MethodIdOf(answer)));
    EXPECT_EQ(static_cast<std::size_t>(answer - 1),
              IndexOf(*MethodIdOf(answer)));
  }
}

// A name of blanks only is printed whole: its trimmed length is never 0.
TEST(MenuChoicesTest, TrimmedLengthCountsOnlyTrailingBlanks) {
  EXPECT_EQ(30, MenuChoice::TrimmedLength(
                    std::string_view("                              ")));
  EXPECT_EQ(3, MenuChoice::TrimmedLength("A B                           "));
  EXPECT_EQ(30, MenuChoice::TrimmedLength("                             X"));
  // Trimming stops at anything but a blank, so the tab counts and the length is 2.
  EXPECT_EQ(2, MenuChoice::TrimmedLength("X\t                            "));
}

}  // namespace
}  // namespace torvex

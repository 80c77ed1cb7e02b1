#include "menu/menu_choices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

// Each choice's facts as the menu states them.
TEST(MenuChoicesTest, EachChoiceAsTheMenuStatesIt) {
  struct Row {
    std::string_view trimmedName;
    bool asksPrintout;
    ChoiceWarning warning;
    std::string_view prompt;  // empty: no count is asked
    std::int32_t maximum;
    std::int32_t minimum;
  };
  constexpr std::int32_t kNone = MenuChoice::kNoMinimum;
  const Row rows[] = {
      {"EULERS METHOD", true, ChoiceWarning::kNone, "ENTER NUMBER OF TERMS ",
       1000000, kNone},
      {"ARCTAN METHOD", false, ChoiceWarning::kNone, "", 1, kNone},
      {"JAPANESE METHOD", true, ChoiceWarning::kSlowdown,
       "ENTER NUMBER OF TERMS ", 1000000, kNone},
      {"GREGORY METHOD", true, ChoiceWarning::kNone, "ENTER NUMBER OF TERMS ",
       1000000, kNone},
      {"INSCRIBED/CIRCUMSCRIBED METHOD", true, ChoiceWarning::kNone,
       "ENTER NUMBER OF SIDES ", 1000000, 3},
      {"MONTE CARLO METHOD", true, ChoiceWarning::kNone,
       "ENTER NUMBER OF THROWS ", 1000000, kNone},
      {"BROUNCKER METHOD", true, ChoiceWarning::kCountOnly,
       "ENTER NUMBER OF TERMS ", 1000000, kNone},
      {"DUMP PI", false, ChoiceWarning::kNone,
       "ENTER NUMBER OF DECIMAL PLACES FOR PI DUMP ", 10000, kNone},
  };
  for (std::int32_t id = 1; id <= kMethodCount; ++id) {
    SCOPED_TRACE(id);
    const Row& row = rows[id - 1];
    const MenuChoice& choice = *ChoiceFor(id);
    EXPECT_EQ(30U, choice.name.size());
    EXPECT_EQ(row.trimmedName, TrimmedName(id));
    EXPECT_EQ(static_cast<std::int32_t>(row.trimmedName.size()),
              choice.trimmedLength);
    EXPECT_EQ(
        std::string(row.trimmedName).append(30 - row.trimmedName.size(), ' '),
        MethodName(id));
    EXPECT_EQ(row.asksPrintout, choice.asksPrintout);
    EXPECT_EQ(row.warning, choice.warning);
    EXPECT_EQ(row.maximum, choice.maximum);
    EXPECT_EQ(row.minimum, choice.minimum);
    EXPECT_EQ(row.minimum != kNone, choice.belowMinimum != nullptr);
    if (row.prompt.empty()) {
      EXPECT_EQ(nullptr, choice.countPrompt);
      continue;
    }
    ASSERT_NE(nullptr, choice.countPrompt);
    StringSink sink;
    RecordOutput out(sink);
    out.WriteStatement(*choice.countPrompt);
    EXPECT_EQ("    " + std::string(row.prompt), sink.Text());
  }
}

TEST(MenuChoicesTest, NamesOutsideTheMenuAreEmpty) {
  EXPECT_EQ(nullptr, ChoiceFor(0));
  EXPECT_EQ(nullptr, ChoiceFor(9));
  EXPECT_EQ("", MethodName(0));
  EXPECT_EQ("", TrimmedName(9));
  EXPECT_EQ("", TrimmedName(-2147483647 - 1));
}

// A name of blanks only is printed whole: its trimmed length is never 0.
TEST(MenuChoicesTest, TrimmedLengthCountsOnlyTrailingBlanks) {
  EXPECT_EQ(30, MenuChoice::TrimmedLength(
                    std::string_view("                              ")));
  EXPECT_EQ(3, MenuChoice::TrimmedLength("A B                           "));
  EXPECT_EQ(30, MenuChoice::TrimmedLength("                             X"));
  EXPECT_EQ(2, MenuChoice::TrimmedLength("X\t                            "));
}

}  // namespace
}  // namespace torvex

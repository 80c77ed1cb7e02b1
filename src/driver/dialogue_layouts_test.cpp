#include "driver/dialogue_layouts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "testing/dialogue_text.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

// The menu as printed, one line per choice: its printed name (the last
// behind "OR FOR "), dots up to one column, its number.
TEST(MenuLayoutTest, ListsEveryChoiceByNameAndNumber) {
  StringSink sink;
  RecordOutput out(sink);
  out.WriteStatement(MenuLayout);
  EXPECT_EQ(std::string(dialogue_text::kMenuBody), sink.Text());
  EXPECT_EQ(EditKind::kHold, MenuLayout.Items().back().kind);
}

// A menu of other choices: the lines follow the table, the numbers keep to
// the last column, and a number of two digits takes a dot's place.
constexpr MenuChoice Choice(int number, std::string_view name) {
  return {static_cast<MethodId>(number), name, false, ChoiceWarning::kNone,
          kTakesNoCount};
}
constexpr std::array kTenChoices = {
    Choice(1, "EULERS METHOD                 "),
    Choice(2, "EULERS METHOD                 "),
    Choice(3, "EULERS METHOD                 "),
    Choice(4, "EULERS METHOD                 "),
    Choice(5, "EULERS METHOD                 "),
    Choice(6, "EULERS METHOD                 "),
    Choice(7, "EULERS METHOD                 "),
    Choice(8, "EULERS METHOD                 "),
    Choice(9, "INSCRIBED/CIRCUMSCRIBED METHOD"),
    Choice(10, "DUMP PI                       ")};
constexpr auto kTenChoiceNotation = menu_detail::MenuNotation<kTenChoices>();
constexpr RecordFormat kTenChoiceMenu = kTenChoiceNotation.data();

TEST(MenuLayoutTest, FollowsAnyTableOfChoices) {
  StringSink sink;
  RecordOutput out(sink);
  out.WriteStatement(kTenChoiceMenu);
  EXPECT_EQ(
      "\r\n    ==============ENTER METHOD=============="
      "\r\n     EULERS METHOD.........................1"
      "\r\n     EULERS METHOD.........................2"
      "\r\n     EULERS METHOD.........................3"
      "\r\n     EULERS METHOD.........................4"
      "\r\n     EULERS METHOD.........................5"
      "\r\n     EULERS METHOD.........................6"
      "\r\n     EULERS METHOD.........................7"
      "\r\n     EULERS METHOD.........................8"
      "\r\n     INSCRIBED/CIRCUMSCRIBED METHOD........9"
      "\r\n     OR FOR DUMP PI.......................10 ",
      sink.Text());
}

}  // namespace
}  // namespace torvex

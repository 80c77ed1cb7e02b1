/*
 * Checks the menu from two sides: its printed text against the table of choices, and
 * OffersTheChoices against menus and tables that disagree. The first test writes MenuLayout to a
 * string and cuts it into lines; the second alters copies of the edit items and writes nothing.
 */
#include "driver/dialogue_layouts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  std::vector<std::string> lines;
  const std::string& text = sink.Text();
  // A line starts after each line end, so the heading becomes lines[0]. The last line is held and
  // has no line end after it; there next is npos, which takes the rest of the text and ends the
  // loop.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos;) {
    const std::size_t next = text.find("\r\n", at + 2);
    lines.push_back(text.substr(
        at + 2, next == std::string::npos ? std::string::npos : next - at - 2));
    at = next;
  }
  // Heading plus one line per choice; asserted because the loop below indexes lines by choice.
  ASSERT_EQ(kMenuChoices.size() + 1, lines.size());
  for (const MenuChoice& choice : kMenuChoices) {
    SCOPED_TRACE(choice.Number());
    const bool last = choice.id == kMenuChoices.back().id;
    // 5X and the literal's own blank make six, but the first column is carriage control and is not
    // printed, which leaves five.
    const std::string label =
        (last ? "     OR FOR " : "     ") + std::string(choice.TrimmedName());
    std::string line = lines[IndexOf(choice.id) + 1];
    if (last) {
      ASSERT_TRUE(line.ends_with(' '));
      line.pop_back();
    }
    // The number is at index 39 of each literal; five blanks before it, less the control column,
    // give 5 + 39 - 1 = 43.
    constexpr std::size_t kNumberColumn = 43;  // from 0
    ASSERT_EQ(kNumberColumn + 1, line.size());
    EXPECT_EQ(label, line.substr(0, label.size()));
    EXPECT_EQ(std::string(kNumberColumn - label.size(), '.'),
              line.substr(label.size(), kNumberColumn - label.size()));
    EXPECT_EQ(std::to_string(choice.Number()), line.substr(kNumberColumn));
  }
}

// Menus that do not offer the choices as they stand, each refused by the
// check that ties MenuLayout to kMenuChoices.
TEST(MenuLayoutTest, TheCheckRefusesAMenuThatDisagrees) {
  const std::span<const EditItem> menu = MenuLayout.Items();
  // Index of the first choice's literal; each choice adds three items, so choice index 2 has its
  // literal at 5 + 3 * 2 = 11.
  constexpr std::size_t kFirstLine = 5;  // /, 5X, heading, /, 5X, line
  const auto lineAt = [&](std::vector<EditItem>& items, std::size_t k) {
    return &items[kFirstLine + 3 * k];
  };
  struct Case {
    const char* what;
    std::string_view replacement;  // of the line's text, if not empty
    std::size_t line;
    bool swapWithNext;
  } const cases[] = {
      {"a wrong number", " EULERS METHOD.........................2", 0, false},
      {"a misspelled name", " EULER METHOD..........................1", 0,
       false},
      {"the dots one short", " GREGORY METHOD.......................4", 3,
       false},
      {"the last line without OR FOR",
       " DUMP PI...............................8 ", 7, false},
      {"the last line without its blank",
       " OR FOR DUMP PI........................8", 7, false},
      {"two lines swapped", "", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<EditItem> items(menu.begin(), menu.end());
    EditItem* line = lineAt(items, c.line);
    if (c.swapWithNext) {
      std::swap(line->text, lineAt(items, c.line + 1)->text);
    } else {
      line->text = c.replacement;
    }
    EXPECT_FALSE(OffersTheChoices(items, kMenuChoices));
  }
  std::vector<EditItem> shorter(menu.begin(), menu.end());
  // Drops the break, blanks and literal of the first choice, leaving 25 items where eight choices
  // need 3 + 3 * 8 + 1 = 28.
  shorter.erase(shorter.begin() + 3, shorter.begin() + 6);
  EXPECT_FALSE(OffersTheChoices(shorter, kMenuChoices));

  std::array<MenuChoice, kMenuChoices.size()> reordered = kMenuChoices;
  // Here the menu is intact and the table is out of order, so the first line's name already
  // differs.
  std::swap(reordered[0], reordered[3]);
  EXPECT_FALSE(OffersTheChoices(menu, reordered));
  // The unaltered pair passes, so the refusals above come from the alterations.
  EXPECT_TRUE(OffersTheChoices(menu, kMenuChoices));
}

}  // namespace
}  // namespace torvex

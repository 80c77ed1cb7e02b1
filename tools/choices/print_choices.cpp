// Prints the menu's choices as a table with tab-separated columns, one line
// per choice after a heading line, for the scripts outside C++:
// tools/choices/choices.tsv is this program's output, and the test
// choices_list_is_current checks that it still is.
//
// Columns: the number; the printed name; whether the printout question is
// asked (yes/no); the warning (none, slowdown, count-only); what the count
// counts ("-" when the choice takes no count); its maximum and minimum ("-"
// for none).
#include <cstdio>
#include <string>

#include "menu/menu_choices.h"

namespace torvex {
namespace {

std::string_view WarningName(ChoiceWarning warning) {
  switch (warning) {
    case ChoiceWarning::kNone:
      return "none";
    case ChoiceWarning::kSlowdown:
      return "slowdown";
    case ChoiceWarning::kCountOnly:
      return "count-only";
  }
  return "?";
}

std::string ChoicesTable() {
  std::string text =
      "number\tname\tprintout\twarning\tcounts\tmaximum\tminimum\n";
  for (const MenuChoice& choice : kMenuChoices) {
    text.append(std::to_string(choice.Number())).append("\t");
    text.append(choice.TrimmedName()).append("\t");
    text.append(choice.asksPrintout ? "yes" : "no").append("\t");
    text.append(WarningName(choice.warning)).append("\t");
    if (!choice.count) {
      text.append("-\t-\t-\n");
      continue;
    }
    const CountRule& rule = *choice.count;
    text.append(rule.countedWord).append("\t");
    text.append(std::to_string(rule.maximum)).append("\t");
    text.append(rule.minimum == CountRule::kNoMinimum
                    ? std::string("-")
                    : std::to_string(rule.minimum));
    text.append("\n");
  }
  return text;
}

}  // namespace
}  // namespace torvex

int main() {
  const std::string text = torvex::ChoicesTable();
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                 std::fflush(stdout) == 0
             ? 0
             : 1;
}

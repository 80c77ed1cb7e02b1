// Writes the menu's choices as a table with tab-separated columns, one line
// per choice after a heading line, for the scripts outside C++ and the
// golden generator's check: src/menu/choices.tsv, beside the table it is
// written from.
//
//   choices_list FILE          writes FILE
//   choices_list --check FILE  exits 0 when FILE holds exactly those bytes
//
// Columns: the number; the printed name; whether the printout question is
// asked (yes/no); the warning (none, slowdown, count-only); what the count
// counts ("-" when the choice takes no count); its maximum and minimum ("-"
// for none).
#include <string>

#include "menu/menu_choices.h"
#include "write_or_check.h"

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

int main(int argc, char** argv) {
  return generate::Main<torvex::ChoicesTable>(argc, argv, "choices_list");
}

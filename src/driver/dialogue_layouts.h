// The layouts of the banner, the menu, the questions and the warnings. The
// count prompts and rejection blocks belong to the menu's choices
// (menu/menu_choices.h).
#ifndef TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_
#define TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/record_format.h"
#include "menu/menu_choices.h"

namespace torvex {

inline constexpr RecordFormat BannerGapLayout = "(/)";
inline constexpr RecordFormat BannerRuleLayout =
    "(1X, '***********************************************')";
inline constexpr RecordFormat BannerTitleLayout =
    "(1X, '*              TORVEX VERSION 1.0             *')";
inline constexpr RecordFormat BannerPurposeLayout =
    "(1X, '*    PROGRAM TO CALC PI BY VARIOUS METHODS    *', /, "
    "1X, '*  OR DUMP PI TO A NUMBER OF DECIMAL PLACES   *')";
inline constexpr RecordFormat MenuLayout =
    "(/, 5X, '==============ENTER METHOD==============', /, "
    "5X, ' EULERS METHOD.........................1', /, "
    "5X, ' ARCTAN METHOD.........................2', /, "
    "5X, ' JAPANESE METHOD.......................3', /, "
    "5X, ' GREGORY METHOD........................4', /, "
    "5X, ' INSCRIBED/CIRCUMSCRIBED METHOD........5', /, "
    "5X, ' MONTE CARLO METHOD....................6', /, "
    "5X, ' BROUNCKER METHOD......................7', /, "
    "5X, ' OR FOR DUMP PI........................8 ', \\)";

// A menu number is one digit, the last character of its line: MenuLayout
// lines up its numbers in one column, and OffersTheChoices reads each as one
// digit. A tenth choice needs a menu of another shape first.
inline constexpr std::int32_t kLargestMenuNumber = 9;
static_assert(kMethodCount <= kLargestMenuNumber,
              "menu numbers are single digits: MenuLayout and "
              "OffersTheChoices hold at most 9 choices");

// Whether `menu` offers `choices` in their order: after the empty record and
// the heading, one line per choice of the form
//   5X, ' NAME..........k'
// with the trimmed name (the last choice introduced by "OR FOR "), dots up
// to one column for all, and the choice's number; the last line ends with a
// blank and the hold.
constexpr bool OffersTheChoices(std::span<const EditItem> menu,
                                std::span<const MenuChoice> choices) {
  constexpr std::size_t kHeadItems = 3;  // /, 5X, the heading
  constexpr std::size_t kLineItems = 3;  // /, 5X, the line
  if (menu.size() != kHeadItems + kLineItems * choices.size() + 1) {
    return false;
  }
  if (menu.back().kind != EditKind::kHold) return false;
  std::size_t numberColumn = 0;
  for (std::size_t k = 0; k < choices.size(); ++k) {
    const EditItem* items = &menu[kHeadItems + kLineItems * k];
    if (items[0].kind != EditKind::kBreak ||
        items[1] != EditItem{EditKind::kBlanks, {}, 5, 0} ||
        items[2].kind != EditKind::kLiteral) {
      return false;
    }
    const bool last = k + 1 == choices.size();
    std::string_view line = items[2].text;
    if (last) {
      if (!line.ends_with(' ')) return false;
      line.remove_suffix(1);
    }
    const std::string_view prefix = last ? " OR FOR " : " ";
    const std::string_view name = choices[k].TrimmedName();
    const std::int32_t number = choices[k].Number();
    if (number < 1 || number > kLargestMenuNumber) return false;
    const std::size_t label = prefix.size() + name.size();
    if (line.size() < label + 2 || !line.starts_with(prefix) ||
        line.substr(prefix.size(), name.size()) != name ||
        line.back() != static_cast<char>('0' + number)) {
      return false;
    }
    const std::string_view dots = line.substr(label, line.size() - 1 - label);
    if (dots.find_first_not_of('.') != std::string_view::npos) return false;
    if (k == 0) numberColumn = line.size();
    if (line.size() != numberColumn) return false;
  }
  return true;
}
static_assert(OffersTheChoices(MenuLayout.Items(), kMenuChoices),
              "MenuLayout lists kMenuChoices in order, by trimmed name");

inline constexpr RecordFormat ChoiceRangeLayout =
    "(1X, '==>ENTER A NUMBER FROM 1 TO ', I2)";
inline constexpr RecordFormat ProgressQuestionLayout =
    "(/, 5X, 'DO YOU WANT INTERMEDIATE PRINTOUT (Y/N) ', \\)";
inline constexpr RecordFormat SlowdownWarningLayout =
    "(/, 5X, '**WARNING**', /, 5X, 'INTERMEDIATE PRINTOUT FOR ', A, /, "
    "5X, 'WILL SLOW DOWN THE CALCULATION.', /, "
    "5X, 'DO YOU STILL WANT INTERMEDIATE PRINTOUT (Y/N) ', \\)";
inline constexpr RecordFormat CountOnlyWarningLayout =
    "(/, 5X, '**WARNING**', /, 5X, 'INTERMEDIATE PRINTOUT FOR ', A, /, "
    "5X, 'PRINTS OUT THE NUMBER OF TERMS CALCULATED SO FAR.', /, "
    "5X, 'THE VALUE OF PI IS CALCULATE AT THE END OF THE LOOP')";
inline constexpr RecordFormat RunAgainLayout =
    "(/, /, 5X, 'DO YOU WANT TO RUN AGAIN (Y/N) ', \\)";

}  // namespace torvex

#endif  // TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_

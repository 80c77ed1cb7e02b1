// Tables of choices whose menu cannot be written, each of which must fail
// the build with a diagnostic that names the fault. LAYOUT_CASE picks one;
// the build compiles each case on its own and checks the diagnostic (see
// CMakeLists.txt). Case 0 is nothing.
#include <array>
#include <string_view>

#include "driver/menu_layout.h"
#include "menu/menu_choices.h"

#ifndef LAYOUT_CASE
#define LAYOUT_CASE 0
#endif

namespace torvex::menu_layout_errors {

constexpr MenuChoice Choice(int number, std::string_view name) {
  return {static_cast<MethodId>(number), name, false, ChoiceWarning::kNone,
          kTakesNoCount};
}

#if LAYOUT_CASE == 1
// A quote ends the line's literal early.
constexpr std::array kChoices = {Choice(1, "O'BRIEN METHOD                "),
                                 Choice(2, "DUMP PI                       ")};
#elif LAYOUT_CASE == 2
// "OR FOR ", thirty characters and two digits do not fit the line.
constexpr std::array kChoices = {Choice(1, "EULERS METHOD                 "),
                                 Choice(2, "EULERS METHOD                 "),
                                 Choice(3, "EULERS METHOD                 "),
                                 Choice(4, "EULERS METHOD                 "),
                                 Choice(5, "EULERS METHOD                 "),
                                 Choice(6, "EULERS METHOD                 "),
                                 Choice(7, "EULERS METHOD                 "),
                                 Choice(8, "EULERS METHOD                 "),
                                 Choice(9, "EULERS METHOD                 "),
                                 Choice(10, "INSCRIBED/CIRCUMSCRIBED METHOD")};
#endif

#if LAYOUT_CASE != 0
constexpr auto kNotation = menu_detail::MenuNotation<kChoices>();
constexpr RecordFormat kMenu = kNotation.data();
#endif

}  // namespace torvex::menu_layout_errors

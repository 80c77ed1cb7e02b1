// The banner and the menu as the program shows them, typed out once for the
// dialogue's tests and the terminal test. The golden transcripts pin the
// same bytes on their own.
#ifndef TORVEX_TESTING_DIALOGUE_TEXT_H_
#define TORVEX_TESTING_DIALOGUE_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "menu/menu_choices.h"

namespace torvex {
inline namespace test_support {
namespace dialogue_text {

inline constexpr std::string_view kFullBanner =
    "\r\n"
    "\r\n***********************************************"
    "\r\n*              TORVEX VERSION 1.0             *"
    "\r\n*    PROGRAM TO CALC PI BY VARIOUS METHODS    *"
    "\r\n*  OR DUMP PI TO A NUMBER OF DECIMAL PLACES   *"
    "\r\n***********************************************";

inline constexpr std::string_view kShortBanner =
    "\r\n***********************************************"
    "\r\n*              TORVEX VERSION 1.0             *"
    "\r\n***********************************************";

// The menu without its empty first record, which shows as a line end only
// when a line is still open.
inline constexpr std::string_view kMenuBody =
    "\r\n    ==============ENTER METHOD=============="
    "\r\n     EULERS METHOD.........................1"
    "\r\n     ARCTAN METHOD.........................2"
    "\r\n     JAPANESE METHOD.......................3"
    "\r\n     GREGORY METHOD........................4"
    "\r\n     INSCRIBED/CIRCUMSCRIBED METHOD........5"
    "\r\n     MONTE CARLO METHOD....................6"
    "\r\n     BROUNCKER METHOD......................7"
    "\r\n     OR FOR DUMP PI........................8 ";

// The first menu answer past the last choice.
inline constexpr std::int32_t kFirstAnswerPastTheMenu = kMethodCount + 1;

// The line that answers a number outside the menu: its text, then the last
// menu number right-aligned in two columns (I2), after the blank of the
// first column.
inline std::string ChoiceRangeLine() {
  const std::string last = std::to_string(kMethodCount);
  return std::string(" ==>ENTER A NUMBER FROM 1 TO ")
      .append(2 - last.size(), ' ')
      .append(last);
}

}  // namespace dialogue_text
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_DIALOGUE_TEXT_H_

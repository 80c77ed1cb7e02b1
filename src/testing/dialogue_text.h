// The banner and the menu as the program shows them, typed out once for the
// dialogue's tests and the terminal test. The golden transcripts pin the
// same bytes on their own.
#ifndef TORVEX_TESTING_DIALOGUE_TEXT_H_
#define TORVEX_TESTING_DIALOGUE_TEXT_H_

#include <string_view>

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

}  // namespace dialogue_text
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_DIALOGUE_TEXT_H_

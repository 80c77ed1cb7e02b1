// The layouts of the banner, the menu, the questions and the warnings. The
// count prompts and rejection blocks belong to the menu's choices
// (menu/menu_choices.h).
#ifndef TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_
#define TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_

#include "console/record_format.h"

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

// The layouts of the banner, the menu, the questions and the warnings. The
// menu is written from the table of choices (driver/menu_layout.h); the
// count prompts and rejection blocks belong to the choices
// (menu/menu_choices.h).
#ifndef TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_
#define TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_

#include "console/record_format.h"
#include "driver/menu_layout.h"

namespace torvex {

inline constexpr RecordFormat BannerGapLayout = "(/)";
inline constexpr RecordFormat BannerRuleLayout =
    "(1X, '***********************************************')";
inline constexpr RecordFormat BannerTitleLayout =
    "(1X, '*              TORVEX VERSION 1.0             *')";
inline constexpr RecordFormat BannerPurposeLayout =
    "(1X, '*    PROGRAM TO CALC PI BY VARIOUS METHODS    *', /, "
    "1X, '*  OR DUMP PI TO A NUMBER OF DECIMAL PLACES   *')";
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

// The layouts of the banner, the menu, the questions and the warnings.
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
// The count prompts, chosen by method at run time, so checked here.
inline constexpr LayoutFor<> TermsPromptLayout =
    "(5X, 'ENTER NUMBER OF TERMS ', \\)";
inline constexpr LayoutFor<> SidesPromptLayout =
    "(5X, 'ENTER NUMBER OF SIDES ', \\)";
inline constexpr LayoutFor<> ThrowsPromptLayout =
    "(5X, 'ENTER NUMBER OF THROWS ', \\)";
inline constexpr LayoutFor<> PlacesPromptLayout =
    "(5X, 'ENTER NUMBER OF DECIMAL PLACES FOR PI DUMP ', \\)";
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

// The rejection blocks of count entry.
inline constexpr RecordFormat TermsLimitLayout =
    "(1X, '*****ENTERED NUMBER OF TERMS ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')";
inline constexpr RecordFormat SidesLimitLayout =
    "(1X, '*****ENTERED NUMBER OF SIDES ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')";
inline constexpr RecordFormat ThrowsLimitLayout =
    "(1X, '*****ENTERED NUMBER OF THROWS ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')";
inline constexpr RecordFormat PlacesLimitLayout =
    "(1X, '*****ENTERED NUMBER OF DECIMAL PLACES ', I9, ' IS GREATER', /, "
    "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')";
inline constexpr RecordFormat SidesMinimumLayout =
    "(1X, '*****ENTERED NUMBER OF SIDES ', I9, ' IS LESS', /, "
    "1X, '*****THAN MINIMUM SIDES OF A TRIANGLE(3) ', 'FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')";

}  // namespace torvex

#endif  // TORVEX_DRIVER_DIALOGUE_LAYOUTS_H_

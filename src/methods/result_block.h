// What the result blocks share: the method name, and the block of the
// series that end with one estimate.
#ifndef TORVEX_METHODS_RESULT_BLOCK_H_
#define TORVEX_METHODS_RESULT_BLOCK_H_

#include <cstdint>
#include <string_view>

#include "console/record_format.h"
#include "menu/menu_choices.h"

namespace torvex {

// The name of method `nameId` cut to the trimmed length of method
// `lengthId`. The polygon and Monte Carlo blocks print their own name at the
// length of the running method's: (kMonteCarlo, kMonteCarlo) gives the 18
// characters "MONTE CARLO METHOD", (kMonteCarlo, kPolygons) the whole
// 30-character entry. Empty when either id is outside 1 to 8.
constexpr std::string_view NameAtLengthOf(std::int32_t nameId,
                                          std::int32_t lengthId) {
  const MenuChoice* lengthOf = ChoiceFor(lengthId);
  if (lengthOf == nullptr) return {};
  return MethodName(nameId).substr(
      0, static_cast<std::size_t>(lengthOf->trimmedLength));
}

// The block of the Euler, Gregory and Brouncker methods. Its values: the
// method number, its name, the count and the estimate.
inline constexpr LayoutFor<std::int32_t, std::string_view, std::int32_t, double>
    TermsResultLayout =
        "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' TERMS', /, "
        "5X, 'ESTIMATED VALUE FOR PI IS ', F20.15)";

}  // namespace torvex

#endif  // TORVEX_METHODS_RESULT_BLOCK_H_

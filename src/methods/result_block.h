// What the result blocks share: the method name, and the block of the
// series that end with one estimate.
#ifndef TORVEX_METHODS_RESULT_BLOCK_H_
#define TORVEX_METHODS_RESULT_BLOCK_H_

#include <cstdint>
#include <string_view>

#include "console/record_format.h"
#include "menu/menu_choices.h"

namespace torvex {

// The name of method `nameId` cut to the trimmed length of `running`, the
// running method's choice. The polygon and Monte Carlo blocks print their
// own name at that length: (kMonteCarlo, Monte Carlo) gives the 18
// characters "MONTE CARLO METHOD", (kMonteCarlo, the polygons) the whole
// 30-character entry.
constexpr std::string_view NameAtLengthOf(MethodId nameId,
                                          const MenuChoice& running) {
  return ChoiceFor(nameId).name.substr(
      0, static_cast<std::size_t>(running.trimmedLength));
}

// The block of the Euler, Gregory and Brouncker methods. Its values: the
// method number, its name, the count and the estimate.
inline constexpr LayoutFor<std::int32_t, std::string_view, std::int32_t, double>
    TermsResultLayout =
        "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' TERMS', /, "
        "5X, 'ESTIMATED VALUE FOR PI IS ', F20.15)";

}  // namespace torvex

#endif  // TORVEX_METHODS_RESULT_BLOCK_H_

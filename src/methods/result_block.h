// What the result blocks share: how they name their method, and the block
// of the series that end with one estimate.
#ifndef TORVEX_METHODS_RESULT_BLOCK_H_
#define TORVEX_METHODS_RESULT_BLOCK_H_

#include <cstdint>
#include <string_view>

#include "console/record_format.h"
#include "menu/menu_choices.h"

namespace torvex {

// What a result block names: a method number and a name.
struct ResultTitle {
  std::int32_t number;
  std::string_view name;
};

// Where a block takes its number and name from. The menu runs each method
// from its own choice, where the three agree; run from another choice the
// blocks differ, each as the program defines it.
enum class TitleFrom {
  // The block's method, its number and trimmed name: Euler, the arctangent,
  // the Japanese method, Gregory.
  kBlock,
  // The block's method, its name cut to the running choice's trimmed
  // length: the polygons and Monte Carlo. (kMonteCarlo run as the polygons
  // prints all 30 characters of "MONTE CARLO METHOD" and its padding.)
  kBlockAtRunningLength,
  // The running choice's number and trimmed name: Brouncker.
  kRunning,
};

// The title of the block of method `block` in a run of choice `running`:
//   (kMonteCarlo, kBlock, any choice) -> 6, "MONTE CARLO METHOD"
//   (kMonteCarlo, kBlockAtRunningLength, the dump) -> 6, "MONTE C"
//   (kBrouncker, kRunning, the dump) -> 8, "DUMP PI"
constexpr ResultTitle TitleOf(MethodId block, TitleFrom from,
                              const MenuChoice& running) {
  switch (from) {
    case TitleFrom::kBlockAtRunningLength:
      return {Number(block),
              ChoiceFor(block).name.substr(
                  0, static_cast<std::size_t>(running.trimmedLength))};
    case TitleFrom::kRunning:
      return {running.Number(), running.TrimmedName()};
    case TitleFrom::kBlock:
      break;
  }
  return {Number(block), TrimmedName(block)};
}

// The block of the Euler, Gregory and Brouncker methods. Its values: the
// method number, its name, the count and the estimate.
inline constexpr LayoutFor<std::int32_t, std::string_view, std::int32_t, double>
    TermsResultLayout =
        "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' TERMS', /, "
        "5X, 'ESTIMATED VALUE FOR PI IS ', F20.15)";

}  // namespace torvex

#endif  // TORVEX_METHODS_RESULT_BLOCK_H_

// The method name in a result block.
#ifndef TORVEX_METHODS_RESULT_NAME_H_
#define TORVEX_METHODS_RESULT_NAME_H_

#include <cstdint>
#include <string_view>

#include "menu/method_names.h"

namespace torvex {

// The name of method `nameId` cut to the trimmed length of method
// `lengthId`. The polygon and Monte Carlo blocks print their own name at the
// length of the running method's: (kMonteCarlo, kMonteCarlo) gives the 18
// characters "MONTE CARLO METHOD", (kMonteCarlo, kPolygons) the whole
// 30-character entry. Empty when either id is outside 1 to 8.
constexpr std::string_view NameAtLengthOf(std::int32_t nameId,
                                          std::int32_t lengthId) {
  if (lengthId < 1 || lengthId > kMethodCount) return {};
  return MethodName(nameId).substr(
      0, static_cast<std::size_t>(
             trimmedLength[static_cast<std::size_t>(lengthId - 1)]));
}

}  // namespace torvex

#endif  // TORVEX_METHODS_RESULT_NAME_H_

// The block of the Euler, Gregory and Brouncker methods, which end with one
// estimate. Every result block names the running choice: its number and its
// trimmed name, as MethodCall::choice gives them.
#ifndef TORVEX_METHODS_RESULT_BLOCK_H_
#define TORVEX_METHODS_RESULT_BLOCK_H_

#include <cstdint>
#include <string_view>

#include "console/record_format.h"

namespace torvex {

// Its values: the method number, its name, the count and the estimate.
inline constexpr LayoutFor<std::int32_t, std::string_view, std::int32_t, double>
    TermsResultLayout =
        "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' TERMS', /, "
        "5X, 'ESTIMATED VALUE FOR PI IS ', F20.15)";

}  // namespace torvex

#endif  // TORVEX_METHODS_RESULT_BLOCK_H_

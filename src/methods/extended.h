// Extended precision: every computation step of the estimators is carried
// out in long double and rounded to double where a value is stored.
#ifndef TORVEX_METHODS_EXTENDED_H_
#define TORVEX_METHODS_EXTENDED_H_

#include <limits>

namespace torvex {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the estimators need long double with a 64-bit significand");

}  // namespace torvex

#endif  // TORVEX_METHODS_EXTENDED_H_

// Placeholder until the correctly rounded versions land: the C library's.
#include "methods/trig.h"

#include <cmath>

namespace torvex {

Extended Sin(double x) { return std::sin(static_cast<long double>(x)); }
Extended Tan(double x) { return std::tan(static_cast<long double>(x)); }
Extended AtanOfOne() { return std::atan(1.0L); }

}  // namespace torvex

// Sine and tangent, correctly rounded to the 64-bit significand of Extended,
// on the angles the program uses. Every argument the program passes is a
// stored double.
#ifndef TORVEX_METHODS_TRIG_H_
#define TORVEX_METHODS_TRIG_H_

#include "methods/extended.h"

namespace torvex {

// sin(x) for 0 <= x <= pi (the needle angles, 0 to 180 degrees).
Extended Sin(double x);

// tan(x) for 0 <= x <= pi/3 (the polygon angles, 0 to 60 degrees).
Extended Tan(double x);

// atan(1.0) = pi/4, correctly rounded to 64 bits.
Extended AtanOfOne();

}  // namespace torvex

#endif  // TORVEX_METHODS_TRIG_H_

// Sine and tangent, correctly rounded to the 64-bit significand of Extended,
// on the angles the program uses. Every argument the program passes is a
// stored double.
//
// The values are worked out in exact integer arithmetic (fixed point of
// 32-bit limbs) with a proven error bound, and rounded to nearest, ties to
// even, once that bound shows which way the rounding goes; if it does not,
// the evaluation is repeated at a higher precision. Every argument the
// program passes (the polygon and the needle angles) settles, as the tests
// check for each one; for other arguments of the domains below, a value
// within 2^-1997 of a rounding boundary, if any double has one, would stop
// the program rather than come out rounded the wrong way
// (trig_levels.h, Claim 9). No floating point and no
// C library function takes part, so every platform gives the same bits, with
// the native and with the software Extended alike.
//
// Examples (significand x 2^exponent, exact):
//   Sin(0x1p-1074)              0x8000000000000000 x 2^-1137 = 0x1p-1074
//                               (x^3/6 is far below half an ulp)
//   Sin(0x1.921fb54442d18p0)    0x8000000000000000 x 2^-63 = 1 (the exact
//                               value lies within 2^-108 of 1)
//   Sin(0x1.921fb54442d18p1)    0x8D313198A2E03707 x 2^-116, about 1.2246e-16,
//                               as the double nearest pi lies below pi
//   Tan(0x1.921fb54442d18p-1)   0xFFFFFFFFFFFFFB96 x 2^-64: this is
//                               DegreesToRadians(45.0), a little below pi/4
#ifndef TORVEX_NUMERICS_TRIG_H_
#define TORVEX_NUMERICS_TRIG_H_

#include <cstdint>

#include "numerics/extended.h"

namespace torvex {

// sin(x) for 0 <= x <= 0x1.921fb54442d18p1, the double nearest pi, which lies
// below pi (the needle angles, 0 to 180 degrees). Sin(0) is 0; -0.0 counts as
// 0. Subnormal arguments only where Extended holds subnormal values (the
// native long double; the software type starts at 2^-1022). Debug builds
// check the domain; outside it the result is unspecified.
Extended Sin(double x);

// tan(x) for 0 <= x <= 1.5 (the polygon angles are 0 to 60 degrees, up to
// about 1.0472; cos x stays above 1/16 up to 1.5). Tan(0) is 0; -0.0 counts
// as 0; subnormal arguments as for Sin. Debug builds check the domain;
// outside it the result is unspecified.
Extended Tan(double x);

// atan(1.0) = pi/4 correctly rounded to 64 bits: 0xC90FDAA22168C235 x 2^-64.
Extended AtanOfOne();

}  // namespace torvex

#endif  // TORVEX_NUMERICS_TRIG_H_

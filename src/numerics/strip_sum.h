// The strip sum of a quarter circle of radius r:
//   S(r) = sqrt(r*r - 1*1) + sqrt(r*r - 2*2) + ... + sqrt(r*r - r*r),
// summed for j = 1, 2, ..., r in this order the way the Japanese method's
// loop does it: the square exact in extended precision, its square root and
// the addition of the running sum in extended precision, and the sum stored
// to double after every addition.
//
// Examples (4.0 / r / r * S(r), rounded once to double, to 15 decimals):
//   r = 1 -> 0.000000000000000   r = 2 -> 1.732050807568877 (the root of 3)
//   r = 4 -> 2.495709068102440 (all-double arithmetic would end in ...441)
#ifndef TORVEX_NUMERICS_STRIP_SUM_H_
#define TORVEX_NUMERICS_STRIP_SUM_H_

#include <cstdint>
#include <span>

namespace torvex {

// S(r) by the literal chain, one root and one addition per strip; 0.0 for
// r < 1.
double StripSum(std::int32_t radius);

// sums[k] = StripSum(radii[k]) for every k, bit for bit, several times faster
// than StripSum: the strips are added a block at a time. The caller passes
// spans of equal size; only the first min(radii.size(), sums.size()) entries
// are computed.
void StripSums(std::span<const std::int32_t> radii, std::span<double> sums);

}  // namespace torvex

#endif  // TORVEX_NUMERICS_STRIP_SUM_H_

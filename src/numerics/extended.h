// Extended precision: every computation step of the estimators is carried
// out in a type with a 64-bit significand, rounding to nearest with ties to
// even, and rounded to double where a value is stored.
//
// Extended is the native long double where that has a 64-bit significand
// (x86-64, i386 with SSE2, MinGW-w64), and the software type SoftExtended
// everywhere else, or when TORVEX_SOFT_EXTENDED is defined (the CMake option
// of that name defines it for the whole program). The software type holds
// zero and 2^-1022 <= |x| < 2^1024, far more than the estimators need. Code
// written against it uses only what both provide:
//   - construction from std::int32_t, std::int64_t, float and double
//     (exact), implicit, so
//     that `x * 2.0` and `1.0 / x` mix an Extended with a double or an int32;
//   - + - * / (each rounded once), unary -, == != < <= > >=;
//   - static_cast<double>(x): rounded once to double, ties to even;
//   - Sqrt(x): the correctly rounded square root of x >= 0;
//   - ComposeExtended / DecomposeExtended: the exact value
//     (-1)^negative * significand * 2^exponent, for the few places that work
//     on the bits.
// Literals are written as doubles (2.0, not 2.0L): a double widens exactly.
#ifndef TORVEX_NUMERICS_EXTENDED_H_
#define TORVEX_NUMERICS_EXTENDED_H_

#include <cfloat>
#include <cstdint>

#include "numerics/extended_parts.h"

#if defined(__FAST_MATH__)
#error "the estimators need IEEE arithmetic: build without -ffast-math"
#endif

#if !defined(TORVEX_SOFT_EXTENDED) && LDBL_MANT_DIG != 64
#define TORVEX_SOFT_EXTENDED 1
#endif

#if defined(TORVEX_SOFT_EXTENDED)
#include "numerics/soft_extended.h"
namespace torvex {
using Extended = SoftExtended;
inline constexpr bool kSoftExtended = true;
// The software type needs no setting of the hardware.
inline void UseExtendedPrecision() {}
}  // namespace torvex
#else
namespace torvex {

using Extended = long double;
inline constexpr bool kSoftExtended = false;

// Sets the x87 unit to round to a 64-bit significand, to nearest. Linux
// starts a process so; Windows starts threads rounding to 53 bits, which
// would change printed digits. The program calls it once, first.
inline void UseExtendedPrecision() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  // Precision control (bits 8-9) to 64 bits, rounding control (10-11) to
  // nearest.
  control = static_cast<unsigned short>((control & ~0x0C00u) | 0x0300u);
  __asm__ volatile("fldcw %0" : : "m"(control));
#endif
}

// With -fno-math-errno this is the hardware's square root instruction.
inline Extended Sqrt(Extended x) { return __builtin_sqrtl(x); }

// Exact: a uint64 is exact in 64 bits, and scaling by powers of two is exact
// within the range of the methods' values.
inline Extended ComposeExtended(const ExtendedParts& parts) {
  Extended value = static_cast<Extended>(parts.significand);
  std::int32_t e = parts.exponent;
  for (; e >= 32; e -= 32) value *= 0x1p32;
  for (; e <= -32; e += 32) value *= 0x1p-32;
  Extended step = e >= 0 ? 2.0 : 0.5;
  for (std::int32_t n = e >= 0 ? e : -e; n != 0; n >>= 1) {
    if ((n & 1) != 0) value *= step;
    step *= step;
  }
  return parts.negative ? -value : value;
}

inline ExtendedParts DecomposeExtended(Extended x) {
  ExtendedParts parts;
  if (x == 0.0) return parts;
  parts.negative = x < 0.0;
  if (parts.negative) x = -x;
  // Scale into [2^63, 2^64) by powers of two, which is exact.
  std::int32_t exponent = 0;
  while (x >= 0x1p96) {
    x *= 0x1p-32;
    exponent += 32;
  }
  while (x < 0x1p31) {
    x *= 0x1p32;
    exponent -= 32;
  }
  while (x >= 0x1p64) {
    x *= 0.5;
    ++exponent;
  }
  while (x < 0x1p63) {
    x *= 2.0;
    --exponent;
  }
  parts.significand = static_cast<std::uint64_t>(x);
  parts.exponent = exponent;
  return parts;
}

}  // namespace torvex
#endif

#endif  // TORVEX_NUMERICS_EXTENDED_H_

// SoftExtended: extended precision in software, bit for bit what the x87
// extended format does with a 64-bit significand and rounding to nearest,
// ties to even: + - * / and the square root rounded once, exact conversions
// from integers, float and double, and a conversion to double rounded once
// from the extended value (so a stored result is rounded twice, 64 bits
// first, exactly like the hardware's store).
//
// Supported values: zero (either sign) and normal values with
//   2^-1022 <= |x| < 2^1024,
// the normal range of double, which holds every value the estimators form
// with a wide margin. Results outside it (and subnormal, infinite or NaN
// doubles, a division by zero, the root of a negative value) are not
// defined; builds without NDEBUG, or with TORVEX_EXTENDED_CHECKS, check every
// value made and abort with a message on one outside the range. Values of
// 2^1024 - 2^970 and more convert to an infinite double, as on the
// hardware.
//
// Only integer arithmetic and IEEE double operations are used, so every
// platform gives the same bits. The division and the square root start from
// a double-precision estimate, but an exact integer remainder decides the
// result: the estimate only has to lie within its error bound, which holds
// for any IEEE double arithmetic.
//
// The 128-bit intermediates are unsigned __int128 when
// TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY is 1, and pairs of 64-bit halves when it
// is 0 (the value must then hold for the whole program). The build defines
// it; left undefined, it is 1 where the compiler has unsigned __int128. Both
// paths give the same results.
//
// Include numerics/extended.h and write against Extended; this header is for
// that one and for the tests that compare the type with the hardware.
#ifndef TORVEX_NUMERICS_SOFT_EXTENDED_H_
#define TORVEX_NUMERICS_SOFT_EXTENDED_H_

#include <bit>
#include <cassert>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "numerics/double_fields.h"
#include "numerics/extended_parts.h"

// Why each result is the correctly rounded one, in claims that the code
// cites. A nonzero value is (-1)^negative * s * 2^(e - 63) with the
// significand s in [2^63, 2^64); RN64 rounds to 64 significant bits, RN53 to
// double, both to nearest with ties to even. W = H * 2^64 + L is a 128-bit
// integer in two 64-bit halves.
//
// Claim 1 (rounding 128 bits). For W >= 2^127, RN64(W) / 2^64 is H + 1 when
// L > 2^63 or when L = 2^63 and H is odd, else H. Exactly then does
// L + 2^63 - 1 + (H & 1) reach 2^64, that is carry out of the lower half.
// H + 1 = 2^64 is the significand 2^63 of the next binade.
//
// Claim 2 (aligning a sum). Let |a| >= |b| and g = e_a - e_b >= 0. For
// g < 64, A = floor(s_b / 2^g) and B = (s_b mod 2^g) * 2^(64 - g) hold b
// exactly: A * 2^64 + B = s_b * 2^(64 - g), and bit 0 of B is clear. For
// g >= 64, A = 0 and B is floor(s_b / 2^(g - 64)), with bit 0 set when that
// dropped bits of s_b (sticky). When it did, the exact B and the sticky
// B = 2k + 1 both lie strictly between the even 2k and 2k + 2, and no
// rounding boundary falls there: after at most the one shift of Claim 3,
// the boundaries of Claim 1 are multiples of 2^62 in B's units.
//
// Claim 3 (carry and cancellation). Same signs: s_a + A < 2^65, so at most
// one carry, which only g < 64 can make (A = 0 otherwise); shifting it in
// loses bit 0 of B, which is clear then (Claim 2). Opposite signs: for
// g >= 2, |b| < |a| / 2, so the difference s_a * 2^64 - (A * 2^64 + B) is
// at least 2^126 and one shift normalises it. For g <= 1, B has at most
// its bit 63, so the difference is exact and any normalising shift loses
// nothing; equal magnitudes give +0, as rounding to nearest does.
//
// Claim 4 (product). s_a * s_b lies in [2^126, 2^128): one shift of at most
// one place puts its top bit at 127, exactly, before Claim 1 rounds it.
//
// Claim 5 (the double estimates). Top53(x) = floor(x / 2^11) is exact as a
// double (x >> 11 < 2^53); for x >= 2^63 it is x * 2^-11 * (1 - delta) with
// 0 <= delta < 2^-52. ScaledTop53(x, k) is Top53(x) * 2^k, put together from
// its bits: x >> 11 lies in [2^52, 2^53), so its top bit lands on bit 52,
// the lowest bit of the exponent field, and adds one to it. The field
// 1023 + 52 - 1 + k (kDoubleExponentBias + kDoubleFractionBits - 1 + k)
// thus becomes the biased exponent of 2^(52 + k), and the lower 52 bits are
// the fraction: (x >> 11) * 2^k.
//
// Claim 6 (the quotient's start). For n, d in [2^63, 2^64), let
// N = n * 2^63 when n >= d, else n * 2^64; w = N / d lies in [2^63, 2^64)
// and is the significand of n / d before rounding. quarter =
// RN53(ScaledTop53(n, 61 or 62) / Top53(d)) is w/4 * (1 - delta_n) /
// (1 - delta_d) * (1 + rho) with |rho| <= 2^-53 (Claim 5), within
// 1.5 * 2^-52 * (1 + 2^-51) of w/4, relatively: off by less than 1537, as
// w/4 < 2^62. So q = 4 * floor(quarter) - 2^15 satisfies
// 2^14 < w - q < 2^16, and the remainder R = N - q * d = (w - q) * d lies
// in (2^14 d, 2^16 d), below 2^80.
//
// Claim 7 (the quotient's correction). floor(R / 2^17) is below 2^63, exact
// as an int64 and rounded once to double; it times RN53(2^6 / Top53(d)),
// rounded, estimates t = w - q = R / d < 2^16 with three roundings of at
// most 2^-53, the factor 1 / (1 - delta_d), and the dropped part of R, less
// than 2^17 / d <= 2^-46: off by less than 2^-33. Its integer part is
// floor(t) - 1, floor(t) or floor(t) + 1, below 2^32, and at most one step
// down (R < 0) or up (R >= d) gives floor(w) and 0 <= R < d.
//
// Claim 8 (the quotient's rounding). With Q = floor(w) and 0 <= R < d,
// w = Q + R/d rounds up exactly when R > d - R. It is never a tie: that
// would make d * (2Q + 1) = 2N, whose factor 2^64 or 2^65 an odd 2Q + 1
// cannot leave to d < 2^64. It never rounds up to 2^64: for d = 2^63, w = n
// exactly (R = 0), and otherwise w < 2^64 - 1.
//
// Claim 9 (the root's start). For s in [2^63, 2^64) and an exponent e,
// let M = s * 2^64 when e is odd, else s * 2^63; w = sqrt(M) lies in
// [2^63, 2^64) and is the root's significand before rounding, at the
// exponent floor(e / 2). quarter = RN53(sqrt(Top53(s) * 2^(e odd))) * 2^35
// is w/4 * sqrt(1 - delta) * (1 + rho), within 2^-52 of w/4, relatively:
// off by less than 2^10. So q = 4 * floor(quarter) - 2^14 satisfies
// 3 * 2^12 < w - q < 5 * 2^12 + 4, and R = M - q^2 = t * (2q + t) with
// t = w - q lies below 2^80.
//
// Claim 10 (the root's Newton step). R / (2q) = t + t^2 / (2q): the step
// from the exact remainder overshoots t by t^2 / (2q), at least
// t * 3 * 2^12 / 2^65 = t * 1.5 * 2^-52. Its evaluation, floor(R / 2^17)
// rounded, divided by Top53(q) <= q / 2^11, rounded, and times 2^5, loses
// at most twice 2^-53 of it (about t * 2^-52) and 2^17 / (2q) <= 2^-47,
// less than the overshoot. The overshoot stays below 2^-34 (t^2 < 2^29),
// and the roundings gain less than 2^-36. So the estimate lies in
// [t, t + 2^-33): its integer part is floor(t) or floor(t) + 1, below 2^15,
// and at most one step down (R < 0) gives floor(w) and 0 <= R <= 2 floor(w);
// the step up is never taken.
//
// Claim 11 (the root's rounding). With Q = floor(w), R = M - Q^2:
// w > Q + 1/2 exactly when M > Q^2 + Q + 1/4, that is R > Q. No root is a
// tie (M is an integer, (Q + 1/2)^2 is not), and none rounds up to 2^64:
// M <= 2^128 - 2^64 < (2^64 - 1/2)^2.
//
// Claim 12 (the store). RN53(s * 2^(e - 63)): K = s >> 11 in [2^52, 2^53)
// rounds up when the lower 11 bits exceed 2^10, or equal it and K is odd,
// that is when they plus 2^10 - 1 + (K & 1) reach 2^11. As in Claim 5, the
// top bit of K adds one to the exponent field, so e + 1023 - 1 there gives
// the biased exponent e + 1023; a rounding up to 2^53 carries into the
// field as the next binade, and from e = 1023 with s >= 2^64 - 2^10 into
// the infinity. The zero (e = -1022, s = 0) gives the field 0: +0 or -0.

#if !defined(TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY)
#if defined(__SIZEOF_INT128__)
#define TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY 1
#else
#define TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY 0
#endif
#endif
#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY && !defined(__SIZEOF_INT128__)
#error "TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY=1 needs unsigned __int128"
#endif

namespace torvex {
namespace soft_extended_detail {

#if !defined(NDEBUG) || defined(TORVEX_EXTENDED_CHECKS)
inline constexpr bool kChecked = true;
#else
inline constexpr bool kChecked = false;
#endif

// The message goes out without the printf family, which the program does
// not use.
[[noreturn]] inline void Fail(const char* what) {
  std::fputs("SoftExtended: ", stderr);
  std::fputs(what, stderr);
  std::fputc('\n', stderr);
  std::abort();
}

// Aborts with `what` when checks are on and `holds` is false.
constexpr void Require(bool holds, const char* what) {
  if constexpr (kChecked) {
    if (!holds) Fail(what);
  }
}

// A 128-bit unsigned integer as two halves, and the few operations the
// arithmetic needs, each modulo 2^128.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY
__extension__ typedef unsigned __int128 Uint128;

constexpr Uint128 Join(Wide w) {
  return static_cast<Uint128>(w.high) << 64 | w.low;
}
constexpr Wide Split(Uint128 v) {
  return {static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v)};
}
#endif

constexpr Wide Multiply(std::uint64_t a, std::uint64_t b) {
#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY
  return Split(static_cast<Uint128>(a) * b);
#else
  constexpr std::uint64_t kLow32 = 0xffffffff;
  const std::uint64_t aLow = a & kLow32;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & kLow32;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  // Each sum of a product of 32-bit halves and a 32-bit value is below
  // 2^64: (2^32 - 1)^2 + 2 (2^32 - 1) = 2^64 - 1.
  const std::uint64_t first = aHigh * bLow + (lowLow >> 32);
  const std::uint64_t second = aLow * bHigh + (first & kLow32);
  // A 64-bit machine makes the lower half in one multiplication; a 32-bit
  // one would take three, and has the pieces at hand.
  constexpr bool kWideWords = sizeof(std::uintptr_t) >= 8;
  const std::uint64_t low =
      kWideWords ? a * b : second << 32 | (lowLow & kLow32);
  return {aHigh * bHigh + (first >> 32) + (second >> 32), low};
#endif
}

// The same for a < 2^32: two products of 32-bit halves.
constexpr Wide MultiplyNarrow(std::uint64_t a, std::uint64_t b) {
#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY
  return Split(static_cast<Uint128>(a) * b);
#else
  const std::uint64_t narrow = static_cast<std::uint32_t>(a);
  const std::uint64_t low = narrow * (b & 0xffffffff);
  const std::uint64_t high = narrow * (b >> 32);
  const std::uint64_t sum = low + (high << 32);
  return {(high >> 32) + (sum < low ? 1u : 0u), sum};
#endif
}

constexpr Wide Add(Wide a, Wide b) {
#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY
  return Split(Join(a) + Join(b));
#else
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1u : 0u), low};
#endif
}

constexpr Wide Subtract(Wide a, Wide b) {
#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY
  return Split(Join(a) - Join(b));
#else
  return {a.high - b.high - (a.low < b.low ? 1u : 0u), a.low - b.low};
#endif
}

constexpr bool Less(Wide a, Wide b) {
  return a.high < b.high || (a.high == b.high && a.low < b.low);
}

// Read as a two's complement value.
constexpr bool IsNegative(Wide a) { return (a.high >> 63) != 0; }

// a * 2^shift, for shift < 128.
constexpr Wide ShiftLeft(Wide a, std::uint32_t shift) {
#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY
  return Split(Join(a) << shift);
#else
  if (shift >= 64) return {a.low << (shift - 64), 0};
  if (shift == 0) return a;
  return {a.high << shift | a.low >> (64 - shift), a.low << shift};
#endif
}

// The number of leading zero bits of a nonzero value.
constexpr std::uint32_t LeadingZeros(Wide a) {
  return a.high != 0 ? static_cast<std::uint32_t>(std::countl_zero(a.high))
                     : 64 + static_cast<std::uint32_t>(std::countl_zero(a.low));
}

// The built-in integers that convert exactly: at most 64 bits, bool aside.
template <typename T>
concept ExactInteger =
    std::integral<T> && !std::same_as<T, bool> && sizeof(T) <= 8;

// 53 bits of x, truncated, as a double: exact (Claim 5).
constexpr double Top53(std::uint64_t x) {
  return static_cast<double>(static_cast<std::int64_t>(x >> 11));
}

// The same times 2^scale, for x >= 2^63, put together from its bits: the
// top bit of x >> 11 adds one to the exponent field (Claim 5).
constexpr double ScaledTop53(std::uint64_t x, std::uint64_t scale) {
  constexpr std::uint64_t kField =
      kDoubleExponentBias + kDoubleFractionBits - 1;
  return std::bit_cast<double>(((kField + scale) << kDoubleFractionBits) +
                               (x >> 11));
}

// The start of the quotient and the root: four times the integer part of
// `quarter`, an estimate of w / 4 for w in [2^63, 2^64), less `margin`,
// which puts it below w (Claims 6 and 9).
constexpr std::uint64_t StartBelow(double quarter, std::uint64_t margin) {
  return (static_cast<std::uint64_t>(static_cast<std::int64_t>(quarter)) << 2) -
         margin;
}

// floor(r / 2^17) for 0 <= r < 2^80, as a double (Claims 7 and 10).
constexpr double ScaledRemainder(Wide r) {
  return static_cast<double>(
      static_cast<std::int64_t>(r.high << 47 | r.low >> 17));
}

// The estimate of w / 4 for the quotient of the significands n and d
// (Claim 6).
constexpr double QuotientQuarter(std::uint64_t n, std::uint64_t d) {
  return ScaledTop53(n, n >= d ? 61 : 62) / Top53(d);
}

// The estimate of w / 4 for the root of the significand s, at an odd
// exponent or an even one (Claim 9).
inline double RootQuarter(std::uint64_t s, bool oddExponent) {
  return std::sqrt(Top53(s) * (oddExponent ? 2.0 : 1.0)) * 0x1p35;
}

inline constexpr std::uint64_t kQuotientMargin = std::uint64_t{1} << 15;
inline constexpr std::uint64_t kRootMargin = std::uint64_t{1} << 14;

// What makes the quotient w = N / d one kind of w for EstimateAndCorrect:
// q takes T(q) = q * d from the target N.
struct QuotientOf {
  static constexpr bool kMayStepUp = true;
  std::uint64_t d;
  double stepsPerUnit;  // 2^6 / Top53(d): steps per 2^17 of the remainder

  explicit constexpr QuotientOf(std::uint64_t divisor)
      : d(divisor), stepsPerUnit(0x1p6 / Top53(divisor)) {}

  constexpr Wide Taken(std::uint64_t q) const { return Multiply(q, d); }
  constexpr double Steps(double scaled, std::uint64_t /*q*/) const {
    return scaled * stepsPerUnit;
  }
  // Steps below 2^32 (Claim 7).
  constexpr Wide Grown(std::uint64_t /*q*/, std::uint64_t steps) const {
    return MultiplyNarrow(steps, d);
  }
  constexpr Wide Step(std::uint64_t /*q*/) const { return {0, d}; }
  // r > d / 2 for r < d.
  constexpr bool MoreThanHalfStep(Wide r, std::uint64_t /*q*/) const {
    return r.low > d - r.low;
  }
};

// The same for the root w = sqrt(M): T(q) = q * q, and the Newton step
// remainder / (2q).
struct RootOf {
  static constexpr bool kMayStepUp = false;  // Claim 10
  static constexpr Wide Taken(std::uint64_t q) { return Multiply(q, q); }
  static constexpr double Steps(double scaled, std::uint64_t q) {
    return scaled / Top53(q) * 0x1p5;
  }
  // (q + steps)^2 - q^2 = steps * (2q + steps), steps below 2^15
  // (Claim 10).
  static constexpr Wide Grown(std::uint64_t q, std::uint64_t steps) {
    const Wide grown = MultiplyNarrow(steps, q);
    return Add(Add(grown, grown), Wide{0, steps * steps});
  }
  // (q + 1)^2 - q^2 = 2q + 1.
  static constexpr Wide Step(std::uint64_t q) { return {q >> 63, q << 1 | 1}; }
  // r > (2q + 1) / 2, that is r > q.
  static constexpr bool MoreThanHalfStep(Wide r, std::uint64_t q) {
    return Less(Wide{0, q}, r);
  }
};

// The estimate-and-correct step of the quotient and the root: w rounded to
// the nearest integer. From q below w, the remainder R = target - T(q),
// exact, gives the steps still missing, off by less than one (Claims 7 and
// 10); after them at most one step down or up leaves q = floor(w) and
// 0 <= R < T(q + 1) - T(q), and q rounds up when R is more than half of
// that step, never exactly half (Claims 8 and 11).
template <typename Kind>
constexpr std::uint64_t EstimateAndCorrect(Kind kind, Wide target,
                                           std::uint64_t q) {
  Wide remainder = Subtract(target, kind.Taken(q));
  const auto steps = static_cast<std::uint64_t>(
      static_cast<std::int64_t>(kind.Steps(ScaledRemainder(remainder), q)));
  const Wide grown = kind.Grown(q, steps);
  q += steps;
  remainder = Subtract(remainder, grown);
  if (IsNegative(remainder)) {
    --q;
    remainder = Add(remainder, kind.Step(q));
  } else if constexpr (Kind::kMayStepUp) {
    if (!Less(remainder, kind.Step(q))) {
      remainder = Subtract(remainder, kind.Step(q));
      ++q;
    }
  }
  return q + (kind.MoreThanHalfStep(remainder, q) ? 1 : 0);
}

}  // namespace soft_extended_detail

class SoftExtended;
SoftExtended Sqrt(SoftExtended x);
constexpr SoftExtended ComposeExtended(const ExtendedParts& parts);
constexpr ExtendedParts DecomposeExtended(SoftExtended x);

class SoftExtended {
 public:
  // The exponent range of the normal values: |x| in [2^e, 2^(e+1)).
  static constexpr std::int32_t kMinExponent = -1022;
  static constexpr std::int32_t kMaxExponent = 1023;

  // Zero, like a long double that is value-initialised.
  constexpr SoftExtended() = default;

  // Exact conversions, implicit so that arithmetic mixes with the built-in
  // types as it does for long double.
  template <soft_extended_detail::ExactInteger Integer>
  constexpr SoftExtended(Integer value)  // NOLINT(google-explicit-constructor)
  {
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if constexpr (std::signed_integral<Integer>) {
      negative_ = value < 0;
      // Modulo 2^64: also right for the most negative value.
      if (negative_) magnitude = 0 - magnitude;
    }
    if (magnitude == 0) return;
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    exponent_ = 63 - shift;
  }

  constexpr SoftExtended(double value)  // NOLINT(google-explicit-constructor)
  {
    const DoubleFields x = DecodeDouble(std::bit_cast<std::uint64_t>(value));
    soft_extended_detail::Require(x.biased != kDoubleBiasedMax,
                                  "an infinite or NaN double");
    soft_extended_detail::Require(x.biased != 0 || x.significand == 0,
                                  "a subnormal double");
    // The 53 bits at the top: significand_ * 2^(exponent_ - 63) is
    // x.significand * 2^x.exponent. A zero gets the zero's exponent,
    // 1 - 1075 + 52 = -1022.
    negative_ = x.negative;
    significand_ = x.significand << 11;
    exponent_ = x.exponent + kDoubleFractionBits;
  }

  // Every float is a double exactly.
  constexpr SoftExtended(float value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(static_cast<double>(value)) {}

  // Not a conversion: long double values belong to the native type.
  SoftExtended(long double) = delete;

  // Rounded once to double, ties to even (Claim 12). The hidden bit of the
  // rounded significand carries into the exponent field, so a rounding up
  // into the next binade needs no case of its own, and the zero (exponent
  // -1022, significand 0) comes out as the bits of 0.0.
  constexpr explicit operator double() const {
    const std::uint64_t kept = significand_ >> 11;
    const std::uint64_t roundsUp =
        ((significand_ & 0x7ff) + 0x3ff + (kept & 1)) >> 11;
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(exponent_ + kDoubleExponentBias - 1)
         << kDoubleFractionBits) +
        kept + roundsUp;
    return std::bit_cast<double>(bits | static_cast<std::uint64_t>(negative_)
                                            << 63);
  }

  constexpr SoftExtended operator-() const {
    SoftExtended negated = *this;
    negated.negative_ = !negative_;
    return negated;
  }
  constexpr SoftExtended operator+() const { return *this; }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return Sum(a, b, b.negative_);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return Sum(a, b, !b.negative_);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return Product(a, b);
  }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return Quotient(a, b);
  }

  constexpr SoftExtended& operator+=(SoftExtended b) {
    return *this = *this + b;
  }
  constexpr SoftExtended& operator-=(SoftExtended b) {
    return *this = *this - b;
  }
  constexpr SoftExtended& operator*=(SoftExtended b) {
    return *this = *this * b;
  }
  constexpr SoftExtended& operator/=(SoftExtended b) {
    return *this = *this / b;
  }

  // +0 and -0 are equal; the order is that of the real values.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    return a.significand_ == b.significand_ && a.exponent_ == b.exponent_ &&
           (a.negative_ == b.negative_ || a.significand_ == 0);
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    if (a.negative_ != b.negative_) {
      return a.negative_ && (a.significand_ | b.significand_) != 0;
    }
    return a.negative_ ? MagnitudeLess(b, a) : MagnitudeLess(a, b);
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) {
    return b < a;
  }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    return !(b < a);
  }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    return !(a < b);
  }

  friend SoftExtended Sqrt(SoftExtended x);
  friend constexpr SoftExtended ComposeExtended(const ExtendedParts& parts);
  friend constexpr ExtendedParts DecomposeExtended(SoftExtended x);

 private:
  using Wide = soft_extended_detail::Wide;

  static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

  constexpr SoftExtended(bool negative, std::int32_t exponent,
                         std::uint64_t significand)
      : significand_(significand), exponent_(exponent), negative_(negative) {}

  static constexpr SoftExtended Zero(bool negative) {
    return {negative, kMinExponent, 0};
  }

  // A result passes through here: with checks on, its exponent must lie in
  // the supported range (the zero's is the lowest), which one unsigned
  // comparison tells. That it is a zero or a normal value the claims above
  // ensure; assertions check that too.
  static constexpr SoftExtended Checked(SoftExtended x) {
    if constexpr (soft_extended_detail::kChecked) {
      const std::uint32_t offset = static_cast<std::uint32_t>(x.exponent_) -
                                   static_cast<std::uint32_t>(kMinExponent);
      soft_extended_detail::Require(
          offset <= static_cast<std::uint32_t>(kMaxExponent - kMinExponent),
          "a result outside 2^-1022 <= |x| < 2^1024");
      assert(x.significand_ == 0 ? x.exponent_ == kMinExponent
                                 : (x.significand_ & kTopBit) != 0);
    }
    return x;
  }

  // The zero has the lowest exponent and significand 0, below every other
  // magnitude.
  static constexpr bool MagnitudeLess(SoftExtended a, SoftExtended b) {
    return a.exponent_ < b.exponent_ ||
           (a.exponent_ == b.exponent_ && a.significand_ < b.significand_);
  }

  // Rounds `w`, whose top bit is set, to its upper 64 bits, ties to even
  // (Claim 1); `exponent` is that of w. A carry out of the upper half (all
  // ones rounded up) gives the significand 2^63 in the next binade. A zero
  // w gives significand 0.
  static constexpr SoftExtended Round(bool negative, std::int32_t exponent,
                                      Wide w) {
    const std::uint64_t bias = (kTopBit - 1) + (w.high & 1);
    const std::uint64_t roundsUp = w.low + bias < w.low ? 1 : 0;
    const std::uint64_t significand = w.high + roundsUp;
    const std::uint64_t carry = significand < w.high ? 1 : 0;
    return {negative, exponent + static_cast<std::int32_t>(carry),
            significand | carry << 63};
  }

  // a + b, where b has the sign bNegative (b's own for a sum, the opposite
  // for a difference). The larger magnitude goes first. The smaller one's
  // significand is split at the larger one's last place (Claim 2):
  // `aligned` adds to the larger significand, `below` holds the bits under
  // it, left-aligned, with a sticky bit 0 from a gap of 64 on.
  static constexpr SoftExtended Sum(SoftExtended a, SoftExtended b,
                                    bool bNegative) {
    b.negative_ = bNegative;
    if (MagnitudeLess(a, b)) {
      const SoftExtended larger = b;
      b = a;
      a = larger;
    }
    // Unsigned: the difference is never negative.
    const std::uint32_t gap = static_cast<std::uint32_t>(a.exponent_) -
                              static_cast<std::uint32_t>(b.exponent_);
    std::uint64_t aligned = 0;
    std::uint64_t below = 0;
    if (gap < 64) {
      aligned = b.significand_ >> gap;
      below = b.significand_ << (63 - gap) << 1;  // 0 for a gap of 0
    } else {
      const std::uint32_t inner = gap - 64;
      below = inner < 64 ? b.significand_ >> inner : 0;
      const bool lost =
          inner < 64 ? below << inner != b.significand_ : b.significand_ != 0;
      below |= lost ? 1 : 0;
    }
    std::int32_t exponent = a.exponent_;
    if (a.negative_ == b.negative_) {
      std::uint64_t sum = a.significand_ + aligned;
      if (sum < aligned) {
        // The carry makes one more bit; the shift loses nothing (Claim 3).
        below = below >> 1 | sum << 63;
        sum = sum >> 1 | kTopBit;
        ++exponent;
      }
      // A sum of two zeros is the zero of their sign.
      return Checked(Round(a.negative_, exponent, {sum, below}));
    }
    Wide difference{a.significand_ - aligned - (below != 0 ? 1 : 0), 0 - below};
    if ((difference.high & kTopBit) == 0) {
      if (gap >= 2) {
        // At least 2^126 is left: one place to the left (Claim 3).
        difference = soft_extended_detail::ShiftLeft(difference, 1);
        --exponent;
      } else {
        // Exact: at most one bit lies below a's last (Claim 3).
        if ((difference.high | difference.low) == 0) return Zero(false);
        const std::uint32_t shift =
            soft_extended_detail::LeadingZeros(difference);
        difference = soft_extended_detail::ShiftLeft(difference, shift);
        exponent -= static_cast<std::int32_t>(shift);
      }
    }
    return Checked(Round(a.negative_, exponent, difference));
  }

  // The 128-bit product of the significands has its top bit at 127 or 126
  // (Claim 4).
  static constexpr SoftExtended Product(SoftExtended a, SoftExtended b) {
    const Wide product =
        soft_extended_detail::Multiply(a.significand_, b.significand_);
    const std::uint64_t shift = (product.high >> 63) ^ 1;
    const Wide normal{product.high << shift | (product.low >> 63 & shift),
                      product.low << shift};
    SoftExtended result =
        Round(a.negative_ != b.negative_,
              a.exponent_ + b.exponent_ + 1 - static_cast<std::int32_t>(shift),
              normal);
    // A zero factor leaves the significand 0; give it the zero's exponent.
    result.exponent_ =
        result.significand_ != 0 ? result.exponent_ : kMinExponent;
    return Checked(result);
  }

  // The significand of n / d: floor(w) for w = N / d, N = n * 2^63 (n >= d)
  // or n * 2^64 (n < d), rounded by its remainder (Claims 6 to 8).
  static constexpr SoftExtended Quotient(SoftExtended a, SoftExtended b) {
    using soft_extended_detail::Wide;
    soft_extended_detail::Require(b.significand_ != 0, "a division by zero");
    const bool negative = a.negative_ != b.negative_;
    if (a.significand_ == 0) return Zero(negative);
    const std::uint64_t n = a.significand_;
    const std::uint64_t d = b.significand_;
    const bool atLeast = n >= d;
    const Wide numerator = atLeast ? Wide{n >> 1, n << 63} : Wide{n, 0};
    const std::uint64_t q = soft_extended_detail::EstimateAndCorrect(
        soft_extended_detail::QuotientOf(d), numerator,
        soft_extended_detail::StartBelow(
            soft_extended_detail::QuotientQuarter(n, d),
            soft_extended_detail::kQuotientMargin));
    return Checked(
        {negative, a.exponent_ - b.exponent_ - (atLeast ? 0 : 1), q});
  }

  // |x| = significand_ * 2^(exponent_ - 63), with the top bit of
  // significand_ set; the zero has significand_ 0 and the lowest exponent.
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = kMinExponent;
  bool negative_ = false;
};

// The correctly rounded square root of x >= 0 (-0 for -0): floor(w) for
// w = sqrt(M), M = significand * 2^64 or 2^63, whichever makes the exponent
// even, rounded by its remainder M - floor(w)^2 (Claims 9 to 11).
inline SoftExtended Sqrt(SoftExtended x) {
  using soft_extended_detail::Wide;
  soft_extended_detail::Require(!x.negative_ || x.significand_ == 0,
                                "the square root of a negative value");
  if (x.significand_ == 0) return x;
  const std::uint64_t s = x.significand_;
  const bool odd = (x.exponent_ & 1) != 0;
  const Wide m = odd ? Wide{s, 0} : Wide{s >> 1, s << 63};
  const std::uint64_t q = soft_extended_detail::EstimateAndCorrect(
      soft_extended_detail::RootOf{}, m,
      soft_extended_detail::StartBelow(
          soft_extended_detail::RootQuarter(s, odd),
          soft_extended_detail::kRootMargin));
  return SoftExtended::Checked({false, x.exponent_ >> 1, q});
}

// (-1)^negative * significand * 2^exponent, normalised; a significand of 0
// gives the zero of that sign.
constexpr SoftExtended ComposeExtended(const ExtendedParts& parts) {
  if (parts.significand == 0) return SoftExtended::Zero(parts.negative);
  const int shift = std::countl_zero(parts.significand);
  const std::int64_t exponent =
      std::int64_t{parts.exponent} + 63 - std::int64_t{shift};
  const bool inRange = exponent >= SoftExtended::kMinExponent &&
                       exponent <= SoftExtended::kMaxExponent;
  soft_extended_detail::Require(
      inRange, "composed value outside 2^-1022 <= |x| < 2^1024");
  return {parts.negative, static_cast<std::int32_t>(exponent),
          parts.significand << shift};
}

// The parts with the significand's top bit set; all zero (and not
// negative) for either zero.
constexpr ExtendedParts DecomposeExtended(SoftExtended x) {
  ExtendedParts parts;
  if (x.significand_ == 0) return parts;
  parts.negative = x.negative_;
  parts.significand = x.significand_;
  parts.exponent = x.exponent_ - 63;
  return parts;
}

}  // namespace torvex

#endif  // TORVEX_NUMERICS_SOFT_EXTENDED_H_

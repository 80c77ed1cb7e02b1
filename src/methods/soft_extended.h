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
// The 128-bit intermediates are unsigned __int128 where the compiler has it;
// elsewhere, or with TORVEX_SOFT_EXTENDED_NO_INT128 defined (which must then
// hold for the whole program), pairs of 64-bit halves. Both give the same
// results.
//
// Include methods/extended.h and write against Extended; this header is for
// that one and for the tests that compare the type with the hardware.
#ifndef TORVEX_METHODS_SOFT_EXTENDED_H_
#define TORVEX_METHODS_SOFT_EXTENDED_H_

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "methods/extended_parts.h"

#if defined(__SIZEOF_INT128__) && !defined(TORVEX_SOFT_EXTENDED_NO_INT128)
#define TORVEX_SOFT_EXTENDED_INT128 1
#endif

namespace torvex {
namespace soft_extended_detail {

#if !defined(NDEBUG) || defined(TORVEX_EXTENDED_CHECKS)
inline constexpr bool kChecked = true;
#else
inline constexpr bool kChecked = false;
#endif

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "SoftExtended: %s\n", what);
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

#if defined(TORVEX_SOFT_EXTENDED_INT128)
__extension__ typedef unsigned __int128 Uint128;

constexpr Uint128 Join(Wide w) {
  return static_cast<Uint128>(w.high) << 64 | w.low;
}
constexpr Wide Split(Uint128 v) {
  return {static_cast<std::uint64_t>(v >> 64), static_cast<std::uint64_t>(v)};
}
#endif

constexpr Wide Multiply(std::uint64_t a, std::uint64_t b) {
#if defined(TORVEX_SOFT_EXTENDED_INT128)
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
  return {aHigh * bHigh + (first >> 32) + (second >> 32), a * b};
#endif
}

// The same for a < 2^32: two products of 32-bit halves.
constexpr Wide MultiplyNarrow(std::uint64_t a, std::uint64_t b) {
#if defined(TORVEX_SOFT_EXTENDED_INT128)
  return Split(static_cast<Uint128>(a) * b);
#else
  const std::uint64_t low = a * (b & 0xffffffff);
  const std::uint64_t high = a * (b >> 32);
  const std::uint64_t sum = low + (high << 32);
  return {(high >> 32) + (sum < low ? 1u : 0u), sum};
#endif
}

constexpr Wide Add(Wide a, Wide b) {
#if defined(TORVEX_SOFT_EXTENDED_INT128)
  return Split(Join(a) + Join(b));
#else
  const std::uint64_t low = a.low + b.low;
  return {a.high + b.high + (low < a.low ? 1u : 0u), low};
#endif
}

constexpr Wide Subtract(Wide a, Wide b) {
#if defined(TORVEX_SOFT_EXTENDED_INT128)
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
#if defined(TORVEX_SOFT_EXTENDED_INT128)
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

// 53 bits of x, truncated, as a double: exact.
constexpr double Top53(std::uint64_t x) {
  return static_cast<double>(static_cast<std::int64_t>(x >> 11));
}

// The same times 2^scale, for x >= 2^63, put together from its bits: the
// top bit of x >> 11, at bit 52, carries into the exponent field.
constexpr double ScaledTop53(std::uint64_t x, std::uint64_t scale) {
  return std::bit_cast<double>(((1074 + scale) << 52) + (x >> 11));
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
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biased = static_cast<std::int32_t>(bits >> 52 & 0x7ff);
    const std::uint64_t fraction = bits & kFractionMask;
    soft_extended_detail::Require(biased != 0x7ff, "an infinite or NaN double");
    soft_extended_detail::Require(biased != 0 || fraction == 0,
                                  "a subnormal double");
    negative_ = (bits >> 63) != 0;
    // A zero has the biased exponent 0: no hidden bit, and the exponent of
    // the zero.
    const std::uint64_t hidden = biased != 0 ? std::uint64_t{1} << 52 : 0;
    significand_ = (fraction | hidden) << 11;
    exponent_ = (biased != 0 ? biased : 1) - 1023;
  }

  // Every float is a double exactly.
  constexpr SoftExtended(float value)  // NOLINT(google-explicit-constructor)
      : SoftExtended(static_cast<double>(value)) {}

  // Not a conversion: long double values belong to the native type.
  SoftExtended(long double) = delete;

  // Rounded once to double, ties to even. The hidden bit of the rounded
  // significand carries into the exponent field, so a rounding up into the
  // next binade needs no case of its own, and the zero (exponent -1022,
  // significand 0) comes out as the bits of 0.0.
  constexpr explicit operator double() const {
    const std::uint64_t kept = significand_ >> 11;
    const std::uint64_t roundsUp =
        ((significand_ & 0x7ff) + 0x3ff + (kept & 1)) >> 11;
    const std::uint64_t bits =
        (static_cast<std::uint64_t>(exponent_ + 1022) << 52) + kept + roundsUp;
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

  static constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << 52) - 1;
  static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

  constexpr SoftExtended(bool negative, std::int32_t exponent,
                         std::uint64_t significand)
      : significand_(significand), exponent_(exponent), negative_(negative) {}

  static constexpr SoftExtended Zero(bool negative) {
    return {negative, kMinExponent, 0};
  }

  // A result passes through here: with checks on, it must be a zero or a
  // normal value of the supported range.
  static constexpr SoftExtended Checked(SoftExtended x) {
    if constexpr (soft_extended_detail::kChecked) {
      const bool valid = x.significand_ == 0
                             ? x.exponent_ == kMinExponent
                             : (x.significand_ & kTopBit) != 0 &&
                                   x.exponent_ >= kMinExponent &&
                                   x.exponent_ <= kMaxExponent;
      soft_extended_detail::Require(valid,
                                    "a result outside 2^-1022 <= |x| < 2^1024");
    }
    return x;
  }

  // The zero has the lowest exponent and significand 0, below every other
  // magnitude.
  static constexpr bool MagnitudeLess(SoftExtended a, SoftExtended b) {
    return a.exponent_ < b.exponent_ ||
           (a.exponent_ == b.exponent_ && a.significand_ < b.significand_);
  }

  // Rounds `w`, whose top bit is set, to its upper 64 bits, ties to even;
  // `exponent` is that of w. Adding 2^63 - 1, or 2^63 when the kept part is
  // odd, to the lower half carries into the upper half exactly when the
  // value rounds up. A carry out of the upper half (all ones rounded up)
  // gives 2^64: the significand 2^63 in the next binade. A zero w gives
  // significand 0.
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
  // significand is split at the larger one's last place: `aligned` adds to
  // the larger significand, `below` holds the bits under it, left-aligned.
  // From a gap of 64 on, the bits that fall out of `below` leave a sticky
  // bit in its bit 0: that far under the rounding position only whether
  // any of them was set can matter.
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
        // The carry makes one more bit. Only a gap below 64 carries, and
        // then `below` holds b's bits exactly, its bit 0 clear, so the
        // shift loses nothing.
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
        // At least 2^62 is left: one place to the left.
        difference = soft_extended_detail::ShiftLeft(difference, 1);
        --exponent;
      } else {
        // Exact: at most one bit lies below a's last, and it moves up.
        if ((difference.high | difference.low) == 0) return Zero(false);
        const std::uint32_t shift =
            soft_extended_detail::LeadingZeros(difference);
        difference = soft_extended_detail::ShiftLeft(difference, shift);
        exponent -= static_cast<std::int32_t>(shift);
      }
    }
    return Checked(Round(a.negative_, exponent, difference));
  }

  // The 128-bit product of the significands has its top bit at 127 or 126.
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

  // The significand n / d as the quotient q of N = n * 2^63 (n >= d) or
  // n * 2^64 (n < d) by d, which lies in [2^63, 2^64), and its remainder.
  // A double estimate of q / 4 (relative error below 2^-51, so q within
  // 2^14 after scaling), lowered by 2^15, starts below q; the remainder
  // N - q*d, below 2^16 * d, gives a second estimate of the missing steps
  // that is off by less than 2^-33, so one step up or down from its integer
  // part makes 0 <= remainder < d. The quotient of two 64-bit significands
  // never lies exactly halfway, and never rounds up to 2^64.
  static constexpr SoftExtended Quotient(SoftExtended a, SoftExtended b) {
    using soft_extended_detail::Multiply;
    using soft_extended_detail::Subtract;
    using soft_extended_detail::Top53;
    soft_extended_detail::Require(b.significand_ != 0, "a division by zero");
    const bool negative = a.negative_ != b.negative_;
    if (a.significand_ == 0) return Zero(negative);
    const std::uint64_t n = a.significand_;
    const std::uint64_t d = b.significand_;
    const bool atLeast = n >= d;
    const Wide numerator = atLeast ? Wide{n >> 1, n << 63} : Wide{n, 0};
    const double quarter =
        soft_extended_detail::ScaledTop53(n, atLeast ? 61 : 62) / Top53(d);
    const double stepsPerUnit = 0x1p6 / Top53(d);
    constexpr std::uint64_t kMargin = std::uint64_t{1} << 15;
    std::uint64_t q =
        (static_cast<std::uint64_t>(static_cast<std::int64_t>(quarter)) << 2) -
        kMargin;
    Wide remainder = Subtract(numerator, Multiply(q, d));
    // remainder / 2^17 is below 2^63.
    const auto scaled =
        static_cast<std::int64_t>(remainder.high << 47 | remainder.low >> 17);
    const auto steps = static_cast<std::uint64_t>(
        static_cast<std::int64_t>(static_cast<double>(scaled) * stepsPerUnit));
    q += steps;
    remainder =
        Subtract(remainder, soft_extended_detail::MultiplyNarrow(steps, d));
    if (soft_extended_detail::IsNegative(remainder)) {
      --q;
      remainder = soft_extended_detail::Add(remainder, Wide{0, d});
    } else if (remainder.high != 0 || remainder.low >= d) {
      ++q;
      remainder = Subtract(remainder, Wide{0, d});
    }
    // Up when the remainder is more than half of d.
    const std::uint64_t rest = d - remainder.low;
    q += remainder.low > rest ? 1 : 0;
    return Checked(
        {negative, a.exponent_ - b.exponent_ - (atLeast ? 0 : 1), q});
  }

  // |x| = significand_ * 2^(exponent_ - 63), with the top bit of
  // significand_ set; the zero has significand_ 0 and the lowest exponent.
  std::uint64_t significand_ = 0;
  std::int32_t exponent_ = kMinExponent;
  bool negative_ = false;
};

// The correctly rounded square root of x >= 0 (-0 for -0). The significand
// is q = floor(sqrt(M)) for M = significand * 2^63 or 2^64, whichever makes
// the exponent even, and M - q*q decides the rounding; a root is never
// exactly halfway. A double estimate of sqrt(M) / 4 (within 2^-52 of it,
// relatively), lowered by 2^14, starts between 10236 and 22532 below
// sqrt(M). One Newton step from the exact remainder, remainder / (2q),
// exceeds the missing distance by its square over 2q, more than its
// roundings lose (at most 2^-52 of it, and 2^-47) at that distance, and by
// less than 2^-34: its integer part lands on floor(sqrt(M)) or one above.
inline SoftExtended Sqrt(SoftExtended x) {
  using soft_extended_detail::Add;
  using soft_extended_detail::Less;
  using soft_extended_detail::Multiply;
  using soft_extended_detail::Subtract;
  using soft_extended_detail::Top53;
  using soft_extended_detail::Wide;
  soft_extended_detail::Require(!x.negative_ || x.significand_ == 0,
                                "the square root of a negative value");
  if (x.significand_ == 0) return x;
  const std::uint64_t s = x.significand_;
  const bool odd = (x.exponent_ & 1) != 0;
  const Wide m = odd ? Wide{s, 0} : Wide{s >> 1, s << 63};
  const double quarter = std::sqrt(Top53(s) * (odd ? 2.0 : 1.0)) * 0x1p35;
  constexpr std::uint64_t kMargin = std::uint64_t{1} << 14;
  std::uint64_t q =
      (static_cast<std::uint64_t>(static_cast<std::int64_t>(quarter)) << 2) -
      kMargin;
  Wide remainder = Subtract(m, Multiply(q, q));
  // sqrt(M) - q is remainder / (sqrt(M) + q), close to remainder / (2q).
  const auto scaled =
      static_cast<std::int64_t>(remainder.high << 47 | remainder.low >> 17);
  const auto steps = static_cast<std::uint64_t>(static_cast<std::int64_t>(
      static_cast<double>(scaled) / Top53(q) * 0x1p5));
  // (q + steps)^2 = q^2 + steps * (2q + steps).
  Wide grown = soft_extended_detail::MultiplyNarrow(steps, q);
  grown = Add(Add(grown, grown), Wide{0, steps * steps});
  remainder = Subtract(remainder, grown);
  q += steps;
  // One above when the remainder went negative: (q + 1)^2 - q^2 = 2q + 1.
  if (soft_extended_detail::IsNegative(remainder)) {
    --q;
    remainder = Add(remainder, Wide{q >> 63, q << 1 | 1});
  }
  // Up when sqrt(M) > q + 1/2, that is M - q^2 > q.
  q += Less(Wide{0, q}, remainder) ? 1 : 0;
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

#endif  // TORVEX_METHODS_SOFT_EXTENDED_H_

// The evaluation behind Sin and Tan (trig.h), one precision level at a time,
// with its exactness argument. Internal: trig.cpp and the tests' probe
// (testing/trig_probe.cpp) include it, and the tests of its bounds.
//
// For an argument t in (0, pi/2) written as t = T * 2^-s with T in [1, 2):
//   sin t = T * S(u) * 2^-s,  tan t = T * S(u) / C(u) * 2^-s,  u = t^2,
//   S(u) = sum (-1)^k u^k / (2k+1)!,  C(u) = sum (-1)^k u^k / (2k)!,
// so the series only need absolute precision, and the significand T * S or
// T * S / C lies in [1/2, 15) however small t is. Above pi/2 the sine is
// sin(pi - x), with pi - x formed 64 bits finer than the rest so that the
// cancellation near pi costs nothing.
//
// Every truncation is counted in units of the last place (ulps), so the
// value comes with a bound on its error; if the interval it spans holds no
// rounding boundary of the 64-bit significand, every point of it rounds the
// same way, the exact value included, and that is the result. If it does,
// the next level repeats the work with about twice the bits.
#ifndef TORVEX_NUMERICS_TRIG_LEVELS_H_
#define TORVEX_NUMERICS_TRIG_LEVELS_H_

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "numerics/double_fields.h"
#include "numerics/extended.h"
#include "numerics/fixed_point.h"

// Why each level's result is the correctly rounded value whenever it gives
// one, in claims that the code cites. A level works in Fixed<kLimbs> of
// fixed_point.h, F = 32 (kLimbs - 1) fraction bits, where one ulp is 2^-F;
// an error bound e of a value v~ means |v~ - v| <= e ulps for the exact v.
// Every operation there is exact or truncates, by less than 1 ulp. The test
// trig_bounds_test.cpp checks each figure below at its extreme with MPFR.
//
// Claim 1 (pi). Pi() is pi from Machin's formula
//   pi = 16 atan(1/5) - 4 atan(1/239),
//   atan(1/m) = sum (-1)^j / ((2j + 1) m^(2j+1)),
// worked with kPiGuardLimbs = 2 limbs more than it keeps (F = 2144). Each
// power m^-(2j+1) comes from the one before by a division by m^2, and
// nested floors of integer divisions are one floor: it is
// floor(2^F m^-(2j+1)) ulps, off by less than 1, and each term, the power
// divided by 2j + 1, by less than 2. The sum stops at the first power that
// comes out 0, whose exact value is below 1 ulp, and the alternating tail
// from there is smaller still. With m^(2j+1) <= 2^F up to j = 461 for 5 and
// j = 135 for 239, the 462 terms of atan(1/5) and the 136 of atan(1/239)
// are off by less than 2 * 462 + 1 = 925 and 2 * 136 + 1 = 273 ulps, and
// 16 a - 4 b, formed exactly, by less than 16 * 925 + 4 * 273 = 15892 <
// 2^14. Dropping the two guard limbs, 2^64 ulps, leaves pi~ within
// 1 + 2^-50 < kPiError = 2 ulps of pi. Truncated to a coarser format it is
// again within 2: the 2 ulps become a small fraction of the coarser ulp,
// and the truncation adds less than 1.
//
// Claim 2 (the reduced argument). For 0 < x <= 0x1.921fb54442d18p0, the
// largest double below pi/2, the argument is t = x, and T = x * 2^s holds
// the 53 bits of x exactly: the error is 0. From the next double on, which
// lies above pi/2, up to 0x1.921fb54442d18p1, the largest double below pi,
// t = pi - x: then t < pi/2, and t >= pi - 0x1.921fb54442d18p1 > 2^-53
// (about 1.2246e-16). The difference d = pi~ - x is formed in a format of
// kLimbs + 2 limbs, 64 fraction bits finer than T's, where x (a multiple of
// 2^-52) is exact, so d is off by what pi~ is, less than kPiError of its
// ulps (Claim 1). As t > 2^-53, the top bit of d lies at 2^-53 or above,
// and the shift that brings it to T's unit drops at least 64 - 53 = 11 bits:
// T~ is off by less than kPiError * 2^-11 ulps before that truncation and 1
// more after it, below kReducedError = 2 as long as kPiError < 2^11. Either
// way t < pi/2 and T~ is in [1, 2).
//
// Claim 3 (the square). u = t^2 = T^2 2^-2s < (pi/2)^2 < 2.4675 < 2.5. With
// e the error of T~, |T~^2 - T^2| = |T~ - T| (T~ + T) < 4 e + 1 (T~ < 2,
// T < 2 + e ulps), 1 more for the product's truncation and 1 for the
// shift's (which can only shrink the others): uError = 4 e + 3.
//
// Claim 4 (the terms). Let a_n = u^floor(n/2) / n!, so a_0 = a_1 = 1,
// a_n = a_(n-1) / n for odd n and a_n = a_(n-1) u / n for even n, and
//   S(u) = a_1 - a_3 + a_5 - ...,   C(u) = a_0 - a_2 + a_4 - ....
// With u < 2.5 every a_n is at most max(1, u/2) < 1.25 and its
// approximation below 2, and from a_2 on every term is below the one before
// (a_(n+1) / a_n <= max(1/3, u/4) for n >= 2). If a~_(n-1) is off by e
// ulps, a division by n leaves a~_n off by at most ceil(e / n) + 1; a
// product with u~ first leaves it off by at most 2 uError + 3 e + 1 before
// that division, since |a~ u~ - a u| <= a~ |u~ - u| + u |a~ - a| with
// a~ < 2, u < 3, and 1 for the truncation. The sine alone steps from
// a_(n-1) to a_(n+1) (n even) with one product and one division by
// n (n + 1) < 2^32, by the same bounds.
//
// Claim 5 (the sums). The positive and the negative terms are summed apart,
// exactly (fewer than kMaxTerms terms below 2 each, so the sums stay far
// below 2^32), and S~ and C~ are their differences, each positive (S > 2/pi,
// C > 1/16 in the tangent's domain): off by at most the sum of their terms'
// bounds and the tail. The sum stops at the first term that comes out 0;
// its exact value is at most its bound, and as the terms fall from a_2 on,
// each alternating tail, which starts with that term or the next, is no
// larger. So sineError and cosineError take that bound once more. At the
// largest u, the terms fall below one ulp after a_31, a_58, a_103, a_182
// and a_322 at the five levels, far fewer than kMaxTerms = 32 kLimbs.
//
// Claim 6 (the sine's significand). N = T S, sin t = N 2^-s:
// |T~ S~ - T S| <= T~ |S~ - S| + S |T~ - T| < 2 sineError + e (T~ < 2,
// S <= 1), and 1 more for the truncation: productError = 2 sineError + e +
// 1. N >= S > 2/pi, so N~ > 1/2.
//
// Claim 7 (the tangent's quotient). tan t = N / C 2^-s, and
//   |N~/C~ - N/C| <= |N~ - N| / C~ + N |C~ - C| / (C C~),
// where, in the domain t <= 1.5, C >= cos 1.5 > 0.0707 > 1/16 and the
// errors of N~ and C~ are below 2^10 ulps, 2^-86 at the coarsest level. By
// C~:
// (a) C~ >= 1/2 (the integer limb not 0, or the top fraction limb at least
//     2^31). The first factor is at most 2. The second is about
//     N / C^2 = 2^s sin t / cos^2 t, which rises with t inside each binade of
//     t; C~ >= 1/2 keeps t below about pi/3. Its supremum, 2 sin 1 / cos^2 1
//     = 5.765, is approached as t rises to 1 from below, where s = 1 and N
//     nears 2 sin 1; on [1, pi/3] (s = 0) it is at most 2 sqrt 3 = 3.47 and
//     on [1/4, 1/2) below 2.5. So the factors are below 2 and 5.77, and the
//     bound takes 2 and 10.
// (b) 1/17 < C~ < 1/2 (the top fraction limb at least 0x0F0F0F10, the
//     least above 2^32 / 17). Then C > 1/18 and N < 2, so the factors are
//     below 17 and 2 * 18 * 17 = 612. (At t = 1.5, 1/C = 14.137 and
//     N/C^2 = 199.349.)
// (c) A smaller C~ cannot come from the domain, where C > 1/16: no result.
// Div needs C~ of at least 2^32 ulps and a quotient below 2^32; here it is
// below 2 * 17 = 34 (in the domain below tan 1.5 < 15). It gives the floor
// of the exact quotient N~/C~ (fixed_point.h): 1 more ulp.
//
// Claim 8 (settling). Rounding to the nearest 64-bit significand is
// monotone. So if v~ - e and v~ + e, scaled by 2^-s, round to the same
// Extended and neither is a rounding boundary itself, every value between
// them rounds to it, the exact one included. The significand N~ or N~/C~
// is above 1/2 and its error far below, so v~ - e has its top bit at F - 1
// or above, at least 95, and 64 bits to round to.
//
// Claim 9 (an end). A boundary is a dyadic rational, and the sine or
// tangent of a nonzero rational is transcendental, so no exact value is a
// boundary and some precision settles every argument. Level L works with
// F = 32 (2^(L + 2) - 1) bits, 96 to 2016; at the finest the bounds stay
// below 2^18 ulps (the tangent's near 1.5 is the largest), so it settles
// every value further than about 2^-1997 (relative) from a boundary. No
// bound is known here on how near the sine or tangent of a double can come
// to a boundary, so for the doubles of the whole interval that trig.h
// names this is not a proof (the nearest cases the tests hold, made next to
// a boundary on purpose, lie about 2^-117 from one:
// TrigTest.ArgumentsNextToARoundingBoundary). The arguments that
// Sin and Tan promise to settle are therefore the finite set the program
// passes: the angles of the polygons of 3 to 1,000,000 sides (sine and
// tangent) and the 32,768 needle angles (sine), 2,032,764 calls in all.
// TrigTest.SinAtEveryPolygonAngle, TanAtEveryPolygonAngle and
// SinAtEveryNeedleAngle evaluate every one of them and compare it with
// MPFR: each settles, so the program never reaches the abort in trig.cpp.
// For any other argument a result, when there is one, is still the
// correctly rounded value (Claim 8); the abort stands for the unproven
// case, so that a value within 2^-1997 of a boundary stops the program
// rather than round the wrong way.
namespace torvex::trig_levels {

using fixed_point::Fixed;
using fixed_point::Limb;
using fixed_point::Ulps;

inline constexpr std::size_t kFinestLimbs = 64;                   // level 4
inline constexpr std::size_t kReductionLimbs = kFinestLimbs + 2;  // pi - x
inline constexpr std::size_t kPiGuardLimbs = 2;                   // Claim 1

// atan(1/m) by its series (Claim 1).
template <std::size_t kLimbs>
Fixed<kLimbs> ArctanOfReciprocal(Limb m) {
  using fixed_point::Add;
  using fixed_point::DivSmall;
  Fixed<kLimbs> sum;
  Fixed<kLimbs> power = DivSmall(fixed_point::One<kLimbs>(), m);
  Fixed<kLimbs> negative;
  for (Limb j = 0; !fixed_point::IsZero(power); ++j) {
    const Fixed<kLimbs> term = DivSmall(power, 2 * j + 1);
    if (j % 2 == 0) {
      sum = Add(sum, term);
    } else {
      negative = Add(negative, term);
    }
    power = DivSmall(power, m * m);
  }
  return fixed_point::Sub(sum, negative);
}

// 16 atan(1/5) - 4 atan(1/239) with the guard limbs (Claim 1).
inline Fixed<kReductionLimbs + kPiGuardLimbs> MachinPi() {
  using fixed_point::Add;
  constexpr std::size_t kWork = kReductionLimbs + kPiGuardLimbs;
  Fixed<kWork> a = ArctanOfReciprocal<kWork>(5);
  Fixed<kWork> b = ArctanOfReciprocal<kWork>(239);
  // 16 a - 4 b, by doubling.
  for (int i = 0; i < 2; ++i) {
    a = Add(a, a);
    a = Add(a, a);
  }
  b = Add(b, b);
  b = Add(b, b);
  return fixed_point::Sub(a, b);
}

inline const Fixed<kReductionLimbs>& Pi() {
  static const Fixed<kReductionLimbs> kPi =
      fixed_point::Truncate<kReductionLimbs>(MachinPi());
  return kPi;
}
// Truncated to any format, pi is off by less than this (Claim 1).
inline constexpr Ulps kPiError = 2;
// T~ off by less than kPiError 2^-11 + 1 ulps (Claim 2).
inline constexpr Ulps kReducedError = 2;
static_assert(kPiError < (Ulps{1} << 11));

// The bits of doubles, which order like their values for x >= +0.
inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kHalfPiBits = 0x3FF921FB54442D18;    // < pi/2
inline constexpr std::uint64_t kPiBits = 0x400921FB54442D18;        // < pi
inline constexpr std::uint64_t kTanLimitBits = 0x3FF8000000000000;  // 1.5

// x = significand * 2^exponent, significand in [2^52, 2^53), x > 0.
struct DoubleParts {
  std::uint64_t significand = 0;
  int exponent = 0;
};

inline DoubleParts SplitDouble(std::uint64_t bits) {
  const DoubleFields x = DecodeDouble(bits);
  // A subnormal's significand moves up to 2^52.
  const int lift = std::countl_zero(x.significand) - 11;
  return {x.significand << lift, x.exponent - lift};
}

// A value and its error bound, in ulps.
template <std::size_t kLimbs>
struct Bounded {
  Fixed<kLimbs> value;
  Ulps error = 0;
};

// The argument reduced to t = T * 2^-scale, T~ in [1, 2) with its error
// bound, t in (0, pi/2) (Claim 2). x is a double in (0, pi).
template <std::size_t kLimbs>
struct Reduced {
  Fixed<kLimbs> t;
  int scale = 0;
  Ulps error = 0;
};

template <std::size_t kLimbs>
Reduced<kLimbs> Reduce(std::uint64_t bits) {
  const DoubleParts x = SplitDouble(bits & ~kSignBit);
  if (bits <= kHalfPiBits) {
    return {fixed_point::FromParts<kLimbs>(x.significand, -52),
            -(x.exponent + 52), 0};
  }
  constexpr std::size_t kFine = kLimbs + 2;
  const Fixed<kFine> difference = fixed_point::Sub(
      fixed_point::Truncate<kFine>(Pi()),
      fixed_point::FromParts<kFine>(x.significand, x.exponent));
  const int top = fixed_point::TopBit(difference);
  constexpr int kFineFraction = fixed_point::FractionBits<kFine>();
  return {fixed_point::ShiftRight<kLimbs>(
              difference, top - fixed_point::FractionBits<kLimbs>()),
          kFineFraction - top, kReducedError};
}

// u = t^2 with its bound (Claim 3).
template <std::size_t kLimbs>
Bounded<kLimbs> Square(const Reduced<kLimbs>& t) {
  return {
      fixed_point::ShiftRight<kLimbs>(fixed_point::Mul(t.t, t.t), 2 * t.scale),
      4 * t.error + 3};
}

// S(u) and C(u) with their error bounds.
template <std::size_t kLimbs>
struct Series {
  Fixed<kLimbs> sine;    // S(u) = sin t / t
  Fixed<kLimbs> cosine;  // C(u) = cos t, if asked for
  Ulps sineError = 0;
  Ulps cosineError = 0;
};

// Enough terms for any u below 2.5 (Claim 5); more only for an argument
// outside the domain.
template <std::size_t kLimbs>
inline constexpr Limb kMaxTerms = 32 * kLimbs;

// The terms a_n one from the other (Claim 4), summed by sign (Claim 5).
template <bool kWithCosine, std::size_t kLimbs>
std::optional<Series<kLimbs>> EvaluateSeries(const Bounded<kLimbs>& u) {
  using fixed_point::Add;
  Fixed<kLimbs> term = fixed_point::One<kLimbs>();
  Ulps termError = 0;
  std::array<Fixed<kLimbs>, 2> sine{};    // positive, negative terms
  std::array<Fixed<kLimbs>, 2> cosine{};  // positive, negative terms
  Series<kLimbs> series;
  cosine[0] = term;
  for (Limb n = 1;; ++n) {
    if (n > kMaxTerms<kLimbs>) return std::nullopt;
    Limb divisor = n;
    if (n % 2 == 0) {
      term = fixed_point::Mul(term, u.value);
      termError = 2 * u.error + 3 * termError + 1;
      if constexpr (!kWithCosine) {
        divisor = n * (n + 1);
        ++n;
      }
    }
    term = fixed_point::DivSmall(term, divisor);
    termError = (termError + divisor - 1) / divisor + 1;
    if (fixed_point::IsZero(term)) break;
    const std::size_t sign = (n / 2) % 2;  // a_n carries (-1)^floor(n/2)
    if (n % 2 == 1) {
      sine[sign] = Add(sine[sign], term);
      series.sineError += termError;
    } else {
      cosine[sign] = Add(cosine[sign], term);
      series.cosineError += termError;
    }
  }
  // The tails (Claim 5).
  series.sineError += termError;
  series.cosineError += termError;
  series.sine = fixed_point::Sub(sine[0], sine[1]);
  series.cosine = fixed_point::Sub(cosine[0], cosine[1]);
  return series;
}

// N = T S, the sine's significand (Claim 6).
template <std::size_t kLimbs>
Bounded<kLimbs> SineSignificand(const Reduced<kLimbs>& t,
                                const Series<kLimbs>& series) {
  return {fixed_point::Mul(t.t, series.sine),
          2 * series.sineError + t.error + 1};
}

// Thresholds on the top fraction limb: 1/2, and the least above 1/17
// (Claim 7).
inline constexpr Limb kHalf = Limb{1} << 31;
inline constexpr Limb kAbove17th = 0x0F0F'0F10;
static_assert(17 * std::uint64_t{kAbove17th} > (std::uint64_t{1} << 32) &&
              17 * std::uint64_t{kAbove17th - 1} < (std::uint64_t{1} << 32));

// N / C, the tangent's significand (Claim 7); nothing for a C~ the domain
// cannot give.
template <std::size_t kLimbs>
std::optional<Bounded<kLimbs>> TangentSignificand(
    const Bounded<kLimbs>& product, const Series<kLimbs>& series) {
  const Fixed<kLimbs>& c = series.cosine;
  const Limb integer = c.limb[kLimbs - 1];
  const Limb fraction = c.limb[kLimbs - 2];
  if (integer == 0 && fraction < kAbove17th) return std::nullopt;  // (c)
  const Ulps error =
      integer != 0 || fraction >= kHalf
          ? 2 * product.error + 10 * series.cosineError + 1     // (a)
          : 17 * product.error + 612 * series.cosineError + 1;  // (b)
  return Bounded<kLimbs>{fixed_point::Div(product.value, c), error};
}

// The value * 2^-(F + scale), value > 0, rounded to a 64-bit significand,
// nearest; nothing if it is exactly a rounding boundary (Claim 8).
template <std::size_t kLimbs>
std::optional<ExtendedParts> RoundToExtended(const Fixed<kLimbs>& value,
                                             int scale) {
  const int top = fixed_point::TopBit(value);
  assert(top >= 64);
  std::uint64_t significand = fixed_point::BitsFrom(value, top - 63);
  const int below = top - 64;  // the highest bit dropped
  const bool half = ((fixed_point::BitsFrom(value, below) & 1u) != 0);
  bool rest = false;
  for (int bit = 0; bit < below && !rest; bit += 64) {
    const int count = below - bit < 64 ? below - bit : 64;
    const std::uint64_t mask =
        count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    rest = (fixed_point::BitsFrom(value, bit) & mask) != 0;
  }
  if (half && !rest) return std::nullopt;
  int exponent = top - 63 - fixed_point::FractionBits<kLimbs>() - scale;
  if (half) {
    ++significand;
    if (significand == 0) {
      significand = std::uint64_t{1} << 63;  // carried into the next binade
      ++exponent;
    }
  }
  return ExtendedParts{false, significand, exponent};
}

// The result if the interval value +- error, all of it scaled by 2^-scale,
// rounds to one Extended; nothing if it holds a rounding boundary (Claim 8).
template <std::size_t kLimbs>
std::optional<Extended> Settle(const Bounded<kLimbs>& v, int scale) {
  const std::optional<ExtendedParts> low =
      RoundToExtended(fixed_point::SubUlps(v.value, v.error), scale);
  const std::optional<ExtendedParts> high =
      RoundToExtended(fixed_point::AddUlps(v.value, v.error), scale);
  if (!low || !high || low->significand != high->significand ||
      low->exponent != high->exponent) {
    return std::nullopt;
  }
  return ComposeExtended(*low);
}

// sin x or tan x at one level, for x in the domain of Sin or Tan; nothing if
// this level leaves the rounding open.
template <bool kTangent, std::size_t kLimbs>
std::optional<Extended> Evaluate(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  if ((bits << 1) == 0) return Extended{x};  // +0 or -0
  const Reduced<kLimbs> t = Reduce<kLimbs>(bits);
  const std::optional<Series<kLimbs>> series =
      EvaluateSeries<kTangent>(Square(t));
  if (!series) return std::nullopt;
  const Bounded<kLimbs> product = SineSignificand(t, *series);
  if constexpr (!kTangent) {
    return Settle(product, t.scale);
  } else {
    const std::optional<Bounded<kLimbs>> quotient =
        TangentSignificand(product, *series);
    if (!quotient) return std::nullopt;
    return Settle(*quotient, t.scale);
  }
}

// The levels in the order they are tried, 4 to kFinestLimbs limbs.
inline constexpr int kTrigLevels = 5;
using Evaluation = std::optional<Extended> (*)(double);

template <bool kTangent>
inline constexpr std::array<Evaluation, kTrigLevels> kLevels = {
    &Evaluate<kTangent, 4>, &Evaluate<kTangent, 8>, &Evaluate<kTangent, 16>,
    &Evaluate<kTangent, 32>, &Evaluate<kTangent, kFinestLimbs>};

// The domains of Sin and Tan (trig.h), checked in debug builds.
inline bool InSinDomain(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return bits <= kPiBits || bits == kSignBit;
}

inline bool InTanDomain(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return bits <= kTanLimitBits || bits == kSignBit;
}

}  // namespace torvex::trig_levels

#endif  // TORVEX_NUMERICS_TRIG_LEVELS_H_

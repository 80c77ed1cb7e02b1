// Sine and tangent in unsigned fixed point of 32-bit limbs.
//
// For an argument t in (0, pi/2) written as t = T * 2^-s with T in [1, 2):
//   sin t = T * S(u) * 2^-s,  tan t = T * S(u) / C(u) * 2^-s,  u = t^2,
//   S(u) = sum (-1)^k u^k / (2k+1)!,  C(u) = sum (-1)^k u^k / (2k)!,
// so the series only need absolute precision, and the significand T * S or
// T * S / C lies in [1/2, 19) however small t is. Above pi/2 the sine is
// sin(pi - x), with pi - x formed 64 bits finer than the rest so that the
// cancellation near pi costs nothing.
//
// Every truncation is counted in units of the last place (ulps), so the
// value comes with a bound on its error; if the interval it spans holds no
// rounding boundary of the 64-bit significand, every point of it rounds the
// same way, the exact value included, and that is the result. If it does,
// the next level repeats the work with about twice the bits. The exact
// values are transcendental, never a boundary, so some level settles.
#include "methods/trig.h"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "methods/double_fields.h"
#include "methods/trig_levels.h"

namespace torvex {
namespace {

using Limb = std::uint32_t;
using Wide = std::uint64_t;
using Ulps = std::uint64_t;  // an error bound, in ulps of the working format

constexpr int kLimbBits = 32;
constexpr Wide kLimbMask = 0xFFFF'FFFFu;

// An unsigned fixed-point number of kLimbs limbs, least significant first.
// The top limb is the integer part, so one ulp is 2^-(32 (kLimbs - 1)).
template <std::size_t kLimbs>
struct Fixed {
  std::array<Limb, kLimbs> limb{};
};

template <std::size_t kLimbs>
constexpr int FractionBits() {
  return static_cast<int>(kLimbBits * (kLimbs - 1));
}

template <std::size_t kLimbs>
Fixed<kLimbs> One() {
  Fixed<kLimbs> one;
  one.limb[kLimbs - 1] = 1;
  return one;
}

template <std::size_t kLimbs>
bool IsZero(const Fixed<kLimbs>& a) {
  for (const Limb l : a.limb) {
    if (l != 0) return false;
  }
  return true;
}

// The position of the highest set bit, counted from bit 0 of limb 0; -1 for
// zero.
template <std::size_t kLimbs>
int TopBit(const Fixed<kLimbs>& a) {
  for (std::size_t i = kLimbs; i-- > 0;) {
    if (a.limb[i] != 0) {
      return static_cast<int>(i) * kLimbBits + kLimbBits - 1 -
             std::countl_zero(a.limb[i]);
    }
  }
  return -1;
}

// Bits [first, first + 64) of a, with zeros past either end.
template <std::size_t kLimbs>
std::uint64_t BitsFrom(const Fixed<kLimbs>& a, int first) {
  std::uint64_t bits = 0;
  for (int k = 0; k < 64; k += kLimbBits) {
    const int at = first + k;
    // Two limbs cover the 32 bits from `at`.
    const int index = at >= 0 ? at / kLimbBits : -((-at + 31) / kLimbBits);
    const int offset = at - index * kLimbBits;
    const auto limbAt = [&](int i) -> Wide {
      return i >= 0 && i < static_cast<int>(kLimbs)
                 ? a.limb[static_cast<std::size_t>(i)]
                 : 0;
    };
    const Wide pair = limbAt(index) | (limbAt(index + 1) << kLimbBits);
    bits |= ((pair >> offset) & kLimbMask) << k;
  }
  return bits;
}

// floor(a * 2^-shift) for shift >= 0, into a format of kTo limbs whose ulp is
// that of a (the bits above kTo limbs are dropped).
template <std::size_t kTo, std::size_t kFrom>
Fixed<kTo> ShiftRight(const Fixed<kFrom>& a, int shift) {
  Fixed<kTo> r;
  for (std::size_t i = 0; i < kTo; ++i) {
    r.limb[i] = static_cast<Limb>(
        BitsFrom(a, shift + static_cast<int>(i) * kLimbBits) & kLimbMask);
  }
  return r;
}

// The kTo limbs at the top of a: a truncated to a coarser ulp.
template <std::size_t kTo, std::size_t kFrom>
Fixed<kTo> Truncate(const Fixed<kFrom>& a) {
  static_assert(kTo <= kFrom);
  Fixed<kTo> r;
  for (std::size_t i = 0; i < kTo; ++i) r.limb[i] = a.limb[i + kFrom - kTo];
  return r;
}

// significand * 2^exponent, exact; bits outside the format are dropped,
// which only an argument outside the domain can have.
template <std::size_t kLimbs>
Fixed<kLimbs> FromParts(std::uint64_t significand, int exponent) {
  Fixed<kLimbs> r;
  const int at = FractionBits<kLimbs>() + exponent;  // bit 0 of significand
  for (int bit = 0; bit < 64; ++bit) {
    const int to = at + bit;
    if (((significand >> bit) & 1u) == 0 || to < 0 ||
        to >= static_cast<int>(kLimbs) * kLimbBits) {
      continue;
    }
    r.limb[static_cast<std::size_t>(to / kLimbBits)] |= Limb{1}
                                                        << (to % kLimbBits);
  }
  return r;
}

// a + b and a - b; the callers keep the sum below 2^32 and a >= b.
template <std::size_t kLimbs>
Fixed<kLimbs> Add(const Fixed<kLimbs>& a, const Fixed<kLimbs>& b) {
  Fixed<kLimbs> r;
  Wide carry = 0;
  for (std::size_t i = 0; i < kLimbs; ++i) {
    carry += Wide{a.limb[i]} + b.limb[i];
    r.limb[i] = static_cast<Limb>(carry);
    carry >>= kLimbBits;
  }
  return r;
}

template <std::size_t kLimbs>
Fixed<kLimbs> Sub(const Fixed<kLimbs>& a, const Fixed<kLimbs>& b) {
  Fixed<kLimbs> r;
  Wide borrow = 0;
  for (std::size_t i = 0; i < kLimbs; ++i) {
    const Wide d = Wide{a.limb[i]} - b.limb[i] - borrow;  // wraps if negative
    r.limb[i] = static_cast<Limb>(d);
    borrow = d >> 63;
  }
  return r;
}

// a + n ulps and a - n ulps (a >= n ulps).
template <std::size_t kLimbs>
Fixed<kLimbs> AddUlps(Fixed<kLimbs> a, Ulps n) {
  for (std::size_t i = 0; i < kLimbs && n != 0; ++i) {
    const Wide s = Wide{a.limb[i]} + (n & kLimbMask);
    a.limb[i] = static_cast<Limb>(s);
    n = (n >> kLimbBits) + (s >> kLimbBits);
  }
  return a;
}

template <std::size_t kLimbs>
Fixed<kLimbs> SubUlps(Fixed<kLimbs> a, Ulps n) {
  for (std::size_t i = 0; i < kLimbs && n != 0; ++i) {
    const Wide d = Wide{a.limb[i]} - (n & kLimbMask);
    a.limb[i] = static_cast<Limb>(d);
    n = (n >> kLimbBits) + (d >> 63);
  }
  return a;
}

// a * b, truncated to the ulp (an error below 1 ulp); the product stays below
// 2^32.
template <std::size_t kLimbs>
Fixed<kLimbs> Mul(const Fixed<kLimbs>& a, const Fixed<kLimbs>& b) {
  std::array<Limb, 2 * kLimbs> product{};
  for (std::size_t i = 0; i < kLimbs; ++i) {
    if (a.limb[i] == 0) continue;
    Wide carry = 0;
    for (std::size_t j = 0; j < kLimbs; ++j) {
      carry += Wide{a.limb[i]} * b.limb[j] + product[i + j];
      product[i + j] = static_cast<Limb>(carry);
      carry >>= kLimbBits;
    }
    product[i + kLimbs] = static_cast<Limb>(carry);
  }
  Fixed<kLimbs> r;
  for (std::size_t i = 0; i < kLimbs; ++i) r.limb[i] = product[i + kLimbs - 1];
  return r;
}

// a / d truncated to the ulp, d > 0.
template <std::size_t kLimbs>
Fixed<kLimbs> DivSmall(const Fixed<kLimbs>& a, Limb d) {
  Fixed<kLimbs> q;
  Wide rest = 0;
  for (std::size_t i = kLimbs; i-- > 0;) {
    const Wide part = (rest << kLimbBits) | a.limb[i];
    q.limb[i] = static_cast<Limb>(part / d);
    rest = part % d;
  }
  return q;
}

// a / b truncated to the ulp, for b of at least 2^-32 (so its top two limbs
// are not both zero) and a quotient below 2^32: the long division of
// a * 2^F by b, a quotient limb per step, each estimated from the top two
// limbs and corrected (the classical method for multi-limb division).
template <std::size_t kLimbs>
Fixed<kLimbs> Div(const Fixed<kLimbs>& a, const Fixed<kLimbs>& b) {
  static_assert(kLimbs >= 3);
  constexpr std::size_t kDividendLimbs = 2 * kLimbs - 1;  // a * 2^F
  constexpr Wide kBase = Wide{1} << kLimbBits;
  std::size_t n = kLimbs;
  while (n > 2 && b.limb[n - 1] == 0) --n;
  assert(b.limb[n - 1] != 0);
  // Scale both so that the divisor's top limb has its top bit set.
  const int shift = std::countl_zero(b.limb[n - 1]);
  const auto shifted = [shift](Limb high, Limb low) {
    return static_cast<Limb>((Wide{high} << shift) |
                             (Wide{low} >> (kLimbBits - shift)));
  };
  std::array<Limb, kLimbs> v{};
  for (std::size_t i = n - 1; i > 0; --i) {
    v[i] = shifted(b.limb[i], b.limb[i - 1]);
  }
  v[0] = shifted(b.limb[0], 0);
  std::array<Limb, kDividendLimbs + 1> u{};
  const auto dividend = [&a](std::size_t i) -> Limb {
    return i >= kLimbs - 1 ? a.limb[i - (kLimbs - 1)] : 0;
  };
  u[kDividendLimbs] = shifted(0, dividend(kDividendLimbs - 1));
  for (std::size_t i = kDividendLimbs - 1; i > 0; --i) {
    u[i] = shifted(dividend(i), dividend(i - 1));
  }
  u[0] = shifted(dividend(0), 0);

  std::array<Limb, kDividendLimbs> q{};
  for (std::size_t j = kDividendLimbs - n + 1; j-- > 0;) {
    const Wide top = (Wide{u[j + n]} << kLimbBits) | u[j + n - 1];
    Wide qhat = top / v[n - 1];
    Wide rhat = top % v[n - 1];
    // At most two corrections bring the estimate to the true limb or one
    // above it, and below the base.
    while (qhat >= kBase ||
           qhat * v[n - 2] > ((rhat << kLimbBits) | u[j + n - 2])) {
      --qhat;
      rhat += v[n - 1];
      if (rhat >= kBase) break;
    }
    Wide carry = 0;
    Wide borrow = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const Wide p = qhat * v[i] + carry;
      carry = p >> kLimbBits;
      const Wide d = Wide{u[i + j]} - (p & kLimbMask) - borrow;
      u[i + j] = static_cast<Limb>(d);
      borrow = d >> 63;
    }
    const Wide d = Wide{u[j + n]} - carry - borrow;
    u[j + n] = static_cast<Limb>(d);
    q[j] = static_cast<Limb>(qhat);
    if ((d >> 63) != 0) {
      // One too many: add the divisor back.
      --q[j];
      Wide sum = 0;
      for (std::size_t i = 0; i < n; ++i) {
        sum += Wide{u[i + j]} + v[i];
        u[i + j] = static_cast<Limb>(sum);
        sum >>= kLimbBits;
      }
      u[j + n] = static_cast<Limb>(u[j + n] + sum);
    }
  }
  Fixed<kLimbs> r;
  for (std::size_t i = 0; i < kLimbs; ++i) r.limb[i] = q[i];
  return r;
}

// Pi with one limb more than the finest reduction needs, from Machin's
//   pi = 16 atan(1/5) - 4 atan(1/239),
//   atan(1/m) = sum (-1)^j / ((2j + 1) m^(2j+1)),
// worked with two guard limbs. Each power m^-(2j+1) is one division of the
// one before by m^2, so it is off by less than 2 ulps (1 + 1/25 + ...), each
// term by less than 3, and the terms are summed until the power is 0, which
// leaves a tail below 2 ulps. Some 470 terms of atan(1/5) and 140 of
// atan(1/239) are then off by less than 16 * 1420 + 4 * 430 < 2^15 guard
// ulps, and dropping the two guard limbs leaves an error below 2 ulps.
constexpr std::size_t kFinestLimbs = 64;                   // the top level
constexpr std::size_t kReductionLimbs = kFinestLimbs + 2;  // pi - x
constexpr std::size_t kPiGuardLimbs = 2;

template <std::size_t kLimbs>
Fixed<kLimbs> ArctanOfReciprocal(Limb m) {
  Fixed<kLimbs> sum;
  Fixed<kLimbs> power = DivSmall(One<kLimbs>(), m);
  Fixed<kLimbs> negative;
  for (Limb j = 0; !IsZero(power); ++j) {
    const Fixed<kLimbs> term = DivSmall(power, 2 * j + 1);
    if (j % 2 == 0) {
      sum = Add(sum, term);
    } else {
      negative = Add(negative, term);
    }
    power = DivSmall(power, m * m);
  }
  return Sub(sum, negative);
}

Fixed<kReductionLimbs> ComputePi() {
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
  return Truncate<kReductionLimbs>(Sub(a, b));
}

const Fixed<kReductionLimbs>& Pi() {
  static const Fixed<kReductionLimbs> kPi = ComputePi();
  return kPi;
}
// Truncated to any format, pi is still off by less than 2 ulps.
constexpr Ulps kPiError = 2;

// The bits of doubles, which order like their values for x >= +0.
constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kHalfPiBits = 0x3FF921FB54442D18;    // just below pi/2
constexpr std::uint64_t kPiBits = 0x400921FB54442D18;        // just below pi
constexpr std::uint64_t kTanLimitBits = 0x3FF8000000000000;  // 1.5

// The argument reduced to t = T * 2^-scale, T in [1, 2) off by at most
// `error` ulps, with t in (0, pi/2).
template <std::size_t kLimbs>
struct Reduced {
  Fixed<kLimbs> t;
  int scale = 0;
  Ulps error = 0;
};

// x = significand * 2^exponent, significand in [2^52, 2^53), x > 0.
struct DoubleParts {
  std::uint64_t significand = 0;
  int exponent = 0;
};

DoubleParts SplitDouble(std::uint64_t bits) {
  const DoubleFields x = DecodeDouble(bits);
  // A subnormal's significand moves up to 2^52.
  const int lift = std::countl_zero(x.significand) - 11;
  return {x.significand << lift, x.exponent - lift};
}

template <std::size_t kLimbs>
Reduced<kLimbs> Reduce(std::uint64_t bits) {
  const DoubleParts x = SplitDouble(bits & ~kSignBit);
  if (bits <= kHalfPiBits) {
    // Exact: T holds the 53 bits of x.
    return {FromParts<kLimbs>(x.significand, -52), -(x.exponent + 52), 0};
  }
  // pi - x in a format 64 bits finer, where x is exact. It is at least
  // pi - 0x1.921fb54442d18p1 > 2^-53, so its top bit lies at most 53 places
  // below the unit and the shift into T drops at least 11 bits: T is off by
  // under kPiError 2^-11 ulps before that truncation and 1 ulp more after it,
  // so by under 2.
  constexpr std::size_t kFine = kLimbs + 2;
  const Fixed<kFine> difference =
      Sub(Truncate<kFine>(Pi()), FromParts<kFine>(x.significand, x.exponent));
  const int top = TopBit(difference);
  constexpr int kFineFraction = FractionBits<kFine>();
  return {ShiftRight<kLimbs>(difference, top - FractionBits<kLimbs>()),
          kFineFraction - top, (kPiError >> 11) + 2};
}

// S(u) and C(u) with their error bounds.
template <std::size_t kLimbs>
struct Series {
  Fixed<kLimbs> sine;    // S(u) = sin t / t
  Fixed<kLimbs> cosine;  // C(u) = cos t, if asked for
  Ulps sineError = 0;
  Ulps cosineError = 0;
};

// Terms a_0 = 1, a_1 = 1/1!, a_2 = u/2!, a_3 = u/3!, ... = u^floor(n/2) / n!,
// each from the one before: a division by n for odd n, a product with u and a
// division by n for even n. The sine alone goes from a_(n-1) to a_(n+1) with
// one product and one division by n (n + 1). With u < 2.5 every a_n and its
// approximation stay below 2, and the terms decrease from n = 2 on, so the
// tails of both alternating series are below their first term, which is
// below its error bound once it has come out 0.
template <bool kWithCosine, std::size_t kLimbs>
std::optional<Series<kLimbs>> EvaluateSeries(const Fixed<kLimbs>& u,
                                             Ulps uError) {
  Fixed<kLimbs> term = One<kLimbs>();
  Ulps termError = 0;
  std::array<Fixed<kLimbs>, 2> sine{};    // positive, negative terms
  std::array<Fixed<kLimbs>, 2> cosine{};  // positive, negative terms
  Series<kLimbs> series;
  cosine[0] = term;
  // Enough terms for any u below 2.5; more only for an argument outside the
  // domain.
  constexpr Limb kMaxTerms = 32 * kLimbs;
  for (Limb n = 1;; ++n) {
    if (n > kMaxTerms) return std::nullopt;
    Limb divisor = n;
    if (n % 2 == 0) {
      // |a~ u~ - a u| <= a~ |u~ - u| + u |a~ - a| < 2 uError + 3 termError.
      term = Mul(term, u);
      termError = 2 * uError + 3 * termError + 1;
      if constexpr (!kWithCosine) {
        divisor = n * (n + 1);
        ++n;
      }
    }
    term = DivSmall(term, divisor);
    termError = (termError + divisor - 1) / divisor + 1;
    if (IsZero(term)) break;
    const std::size_t sign = (n / 2) % 2;  // a_n carries (-1)^floor(n/2)
    if (n % 2 == 1) {
      sine[sign] = Add(sine[sign], term);
      series.sineError += termError;
    } else {
      cosine[sign] = Add(cosine[sign], term);
      series.cosineError += termError;
    }
  }
  series.sineError += termError;
  series.cosineError += termError;
  series.sine = Sub(sine[0], sine[1]);
  series.cosine = Sub(cosine[0], cosine[1]);
  return series;
}

// The value * 2^-(F + scale), value > 0, rounded to a 64-bit significand,
// nearest; nothing if it is exactly a rounding boundary.
template <std::size_t kLimbs>
std::optional<ExtendedParts> RoundToExtended(const Fixed<kLimbs>& value,
                                             int scale) {
  const int top = TopBit(value);
  assert(top >= 64);
  std::uint64_t significand = BitsFrom(value, top - 63);
  const int below = top - 64;  // the highest bit dropped
  const bool half = ((BitsFrom(value, below) & 1u) != 0);
  bool rest = false;
  for (int bit = 0; bit < below && !rest; bit += 64) {
    const int count = below - bit < 64 ? below - bit : 64;
    const std::uint64_t mask =
        count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
    rest = (BitsFrom(value, bit) & mask) != 0;
  }
  if (half && !rest) return std::nullopt;
  int exponent = top - 63 - FractionBits<kLimbs>() - scale;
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
// rounds to one Extended; nothing if it holds a rounding boundary.
template <std::size_t kLimbs>
std::optional<Extended> Settle(const Fixed<kLimbs>& value, Ulps error,
                               int scale) {
  const std::optional<ExtendedParts> low =
      RoundToExtended(SubUlps(value, error), scale);
  const std::optional<ExtendedParts> high =
      RoundToExtended(AddUlps(value, error), scale);
  if (!low || !high || low->significand != high->significand ||
      low->exponent != high->exponent) {
    return std::nullopt;
  }
  return ComposeExtended(*low);
}

bool IsSignedZero(double x) {
  return (std::bit_cast<std::uint64_t>(x) << 1) == 0;
}

// Thresholds on the top fraction limb: 1/2, and the least above 1/17.
constexpr Limb kHalf = Limb{1} << 31;
constexpr Limb kAbove17th = 0x0F0F'0F10;

template <bool kTangent, std::size_t kLimbs>
std::optional<Extended> Evaluate(double x) {
  if (IsSignedZero(x)) return Extended{x};
  const Reduced<kLimbs> t = Reduce<kLimbs>(std::bit_cast<std::uint64_t>(x));
  // u = T^2 2^-2 scale; |T~^2 - T^2| <= |T~ - T| (T~ + T) < 4 error + 1, one
  // more for the product's truncation and one for the shift's.
  const Fixed<kLimbs> u = ShiftRight<kLimbs>(Mul(t.t, t.t), 2 * t.scale);
  const std::optional<Series<kLimbs>> series =
      EvaluateSeries<kTangent>(u, 4 * t.error + 3);
  if (!series) return std::nullopt;
  // T S with S <= 1, T~ < 2: off by 2 sineError + error, and 1 for the
  // truncation.
  const Fixed<kLimbs> product = Mul(t.t, series->sine);
  const Ulps productError = 2 * series->sineError + t.error + 1;
  if constexpr (!kTangent) {
    return Settle(product, productError, t.scale);
  } else {
    // |N~/C~ - N/C| <= |N~ - N| / C~ + N |C~ - C| / (C C~) with N < 2. With
    // C~ >= 1/2 (so C > 1/2 - 2^-90) the two factors are below 2 and 5; with
    // C~ > 1/17 (so C > 1/18) below 17 and 17 * 18 * 2. A smaller C~ cannot
    // come from the domain, where C > 1/16. One more ulp for the truncation.
    const Fixed<kLimbs>& c = series->cosine;
    const Limb integer = c.limb[kLimbs - 1];
    const Limb fraction = c.limb[kLimbs - 2];
    if (integer == 0 && fraction < kAbove17th) return std::nullopt;
    const Ulps quotientError =
        integer != 0 || fraction >= kHalf
            ? 2 * productError + 10 * series->cosineError + 1
            : 17 * productError + 612 * series->cosineError + 1;
    return Settle(Div(product, c), quotientError, t.scale);
  }
}

using Evaluation = std::optional<Extended> (*)(double);

template <bool kTangent>
constexpr std::array<Evaluation, kTrigLevels> kLevels = {
    &Evaluate<kTangent, 4>, &Evaluate<kTangent, 8>, &Evaluate<kTangent, 16>,
    &Evaluate<kTangent, 32>, &Evaluate<kTangent, kFinestLimbs>};

template <bool kTangent>
Extended EvaluateToTheEnd(double x) {
  for (const Evaluation evaluate : kLevels<kTangent>) {
    if (const std::optional<Extended> result = evaluate(x)) return *result;
  }
  // Not reached: no exact value is a boundary, and by the usual estimate the
  // closest of all doubles lie some 2^-130 from one, while the finest level
  // resolves 2^-2000.
  std::abort();
}

[[maybe_unused]] bool InSinDomain(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return bits <= kPiBits || bits == kSignBit;
}

[[maybe_unused]] bool InTanDomain(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return bits <= kTanLimitBits || bits == kSignBit;
}

}  // namespace

Extended Sin(double x) {
  assert(InSinDomain(x));
  return EvaluateToTheEnd<false>(x);
}

Extended Tan(double x) {
  assert(InTanDomain(x));
  return EvaluateToTheEnd<true>(x);
}

Extended AtanOfOne() {
  return ComposeExtended({false, 0xC90FDAA22168C235, -64});
}

std::optional<Extended> SinAtLevel(double x, int level) {
  assert(InSinDomain(x) && level >= 0 && level < kTrigLevels);
  return kLevels<false>[static_cast<std::size_t>(level)](x);
}

std::optional<Extended> TanAtLevel(double x, int level) {
  assert(InTanDomain(x) && level >= 0 && level < kTrigLevels);
  return kLevels<true>[static_cast<std::size_t>(level)](x);
}

std::span<const std::uint32_t> PiLimbs() { return Pi().limb; }

}  // namespace torvex

// Unsigned fixed-point numbers of 32-bit limbs, the arithmetic of the sine
// and tangent (trig_levels.h). Internal to the estimators.
//
// A Fixed<kLimbs> holds limb[kLimbs - 1] . limb[kLimbs - 2] ... limb[0]: the
// top limb is the integer part and the others are F = 32 (kLimbs - 1)
// fraction bits, so its value is (the limbs as one integer) * 2^-F and one
// unit in the last place (ulp) is 2^-F. Every operation is exact or drops
// what falls below the ulp: its result is the floor of the exact value, so
// too small by less than 1 ulp. Nothing is ever negative, and no operation
// carries out of the top limb: each states what keeps its result below 2^32.
//
// Examples, in Fixed<3> (64 fraction bits), limbs least significant first:
//   Mul({0, 1u << 31, 1}, {0, 1u << 31, 1}) = {0, 1u << 30, 2}: 1.5^2 = 2.25
//   Div(One(), {0, 0, 3}) = {0x55555555, 0x55555555, 0}: 1/3 truncated
//   ShiftRight<3>(One<3>(), 3) = {0, 1u << 29, 0}: 1/8
#ifndef TORVEX_NUMERICS_FIXED_POINT_H_
#define TORVEX_NUMERICS_FIXED_POINT_H_

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace torvex::fixed_point {

using Limb = std::uint32_t;
using Wide = std::uint64_t;
using Ulps = std::uint64_t;  // a count of ulps, such as an error bound

inline constexpr int kLimbBits = 32;
inline constexpr Wide kLimbMask = 0xFFFF'FFFFu;

template <std::size_t kLimbs>
struct Fixed {
  static_assert(kLimbs >= 2);
  std::array<Limb, kLimbs> limb{};

  bool operator==(const Fixed&) const = default;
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

// Bits [first, first + 64) of a as one integer, with zeros past either end;
// `first` may be negative.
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
// that of a. The bits at and above 32 kTo after the shift are dropped: the
// caller keeps the result below 2^32.
template <std::size_t kTo, std::size_t kFrom>
Fixed<kTo> ShiftRight(const Fixed<kFrom>& a, int shift) {
  assert(shift >= 0);
  Fixed<kTo> r;
  for (std::size_t i = 0; i < kTo; ++i) {
    r.limb[i] = static_cast<Limb>(
        BitsFrom(a, shift + static_cast<int>(i) * kLimbBits) & kLimbMask);
  }
  return r;
}

// The kTo limbs at the top of a: a truncated to the coarser ulp of kTo limbs.
template <std::size_t kTo, std::size_t kFrom>
Fixed<kTo> Truncate(const Fixed<kFrom>& a) {
  static_assert(kTo <= kFrom);
  Fixed<kTo> r;
  for (std::size_t i = 0; i < kTo; ++i) r.limb[i] = a.limb[i + kFrom - kTo];
  return r;
}

// significand * 2^exponent, where that is exact, a multiple of the ulp below
// 2^32. Set bits outside the format are dropped.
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

// a + b, exact for a sum below 2^32.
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

// a - b, exact for a >= b.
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

// a + n ulps, exact below 2^32.
template <std::size_t kLimbs>
Fixed<kLimbs> AddUlps(Fixed<kLimbs> a, Ulps n) {
  for (std::size_t i = 0; i < kLimbs && n != 0; ++i) {
    const Wide s = Wide{a.limb[i]} + (n & kLimbMask);
    a.limb[i] = static_cast<Limb>(s);
    n = (n >> kLimbBits) + (s >> kLimbBits);
  }
  return a;
}

// a - n ulps, exact for a >= n ulps.
template <std::size_t kLimbs>
Fixed<kLimbs> SubUlps(Fixed<kLimbs> a, Ulps n) {
  for (std::size_t i = 0; i < kLimbs && n != 0; ++i) {
    const Wide d = Wide{a.limb[i]} - (n & kLimbMask);
    a.limb[i] = static_cast<Limb>(d);
    n = (n >> kLimbBits) + (d >> 63);
  }
  return a;
}

// floor(a * b) to the ulp, for a product below 2^32: the schoolbook product
// of 2 kLimbs limbs, of which the limbs from kLimbs - 1 up are kept.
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

// floor(a / d) to the ulp, for d > 0.
template <std::size_t kLimbs>
Fixed<kLimbs> DivSmall(const Fixed<kLimbs>& a, Limb d) {
  assert(d > 0);
  Fixed<kLimbs> q;
  Wide rest = 0;
  for (std::size_t i = kLimbs; i-- > 0;) {
    const Wide part = (rest << kLimbBits) | a.limb[i];
    q.limb[i] = static_cast<Limb>(part / d);
    rest = part % d;
  }
  return q;
}

// floor(a / b) to the ulp, for b of at least 2^32 ulps (a limb above the
// lowest is not 0) and a quotient below 2^32: the long division of the
// integer a * 2^F by the integer b, one quotient limb per step, each
// estimated from the top two limbs and corrected (the classical method for
// multi-limb division). With B = 2^32, why it gives the floor exactly:
//   - Scaling a * 2^F and b by 2^shift changes no quotient and leaves the
//     remainder scaled; v, the divisor, then has its top limb at least B/2,
//     and b's n limbs need at most the n of v, while the dividend gets one
//     limb more, u[kDividendLimbs], below 2^shift <= B/2.
//   - Each step j divides the n + 1 limbs u[j + n .. j] by v. They are
//     below B * v: at the first step because the top limb is below the
//     divisor's top limb, and at each later step because the step before
//     left a remainder below v. So the true quotient limb is below B.
//   - qhat = floor(top two limbs / v[n - 1]) is at least the true limb and,
//     as v[n - 1] >= B/2, at most 2 above it; the test against v[n - 2]
//     lowers it by one while it is too large on the top three limbs, which
//     leaves it below B and at most one above the true limb.
//   - Subtracting qhat * v from the n + 1 limbs is exact in 64-bit steps
//     (qhat * v[i] + carry < B^2). A borrow out of the top means qhat was
//     one too large: the divisor added back once gives the true limb and a
//     remainder in [0, v).
// The limbs of q are thus the digits of floor(a * 2^F / b); the top
// kLimbs - 1 of them are 0 for a quotient below 2^32, and the kLimbs kept
// are the floor of a / b to the ulp, too small by less than 1 ulp.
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

}  // namespace torvex::fixed_point

#endif  // TORVEX_NUMERICS_FIXED_POINT_H_

#include "numerics/fixed_point.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace torvex::fixed_point {

template <std::size_t kLimbs>
std::ostream& operator<<(std::ostream& out, const Fixed<kLimbs>& a) {
  out << std::hex << "{";
  for (std::size_t i = 0; i < kLimbs; ++i) {
    out << (i == 0 ? "" : ", ") << "0x" << a.limb[i];
  }
  return out << "}" << std::dec;
}

namespace {

// Integers of up to kBits bits in MPFR, where every operation below is exact:
// a fixed-point number as the integer of its limbs, A = value * 2^F.
class Exact {
 public:
  static constexpr mpfr_prec_t kBits = 6400;  // 200 limbs

  Exact() { mpfr_init2(value_, kBits); }
  explicit Exact(std::uint64_t n) : Exact() { Set(n); }
  template <std::size_t kLimbs>
  explicit Exact(const Fixed<kLimbs>& a) : Exact() {
    mpfr_set_ui(value_, 0, MPFR_RNDN);
    for (std::size_t i = kLimbs; i-- > 0;) {
      mpfr_mul_2ui(value_, value_, 32, MPFR_RNDN);
      mpfr_add_ui(value_, value_, a.limb[i], MPFR_RNDN);
    }
  }
  ~Exact() { mpfr_clear(value_); }
  Exact(const Exact& other) : Exact() {
    mpfr_set(value_, other.value_, MPFR_RNDN);
  }
  Exact& operator=(const Exact& other) {
    mpfr_set(value_, other.value_, MPFR_RNDN);
    return *this;
  }

  void Set(std::uint64_t n) {
    mpfr_set_ui(value_, static_cast<unsigned long>(n >> 32), MPFR_RNDN);
    mpfr_mul_2ui(value_, value_, 32, MPFR_RNDN);
    mpfr_add_ui(value_, value_, static_cast<unsigned long>(n & 0xFFFFFFFFu),
                MPFR_RNDN);
  }

  friend Exact operator+(const Exact& a, const Exact& b) {
    Exact r;
    mpfr_add(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Exact operator-(const Exact& a, const Exact& b) {
    Exact r;
    mpfr_sub(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Exact operator*(const Exact& a, const Exact& b) {
    Exact r;
    mpfr_mul(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  // floor(a / b) for b > 0: rounded toward zero the quotient keeps every
  // bit of its integer part, which has far fewer than kBits.
  friend Exact FloorDiv(const Exact& a, const Exact& b) {
    Exact q;
    mpfr_div(q.value_, a.value_, b.value_, MPFR_RNDZ);
    mpfr_floor(q.value_, q.value_);
    return q;
  }
  // a * 2^n, n of either sign, rounded down to an integer.
  Exact Scaled(long n) const {
    Exact r(*this);
    mpfr_mul_2si(r.value_, r.value_, n, MPFR_RNDN);
    mpfr_floor(r.value_, r.value_);
    return r;
  }
  // a modulo 2^bits.
  Exact Low(unsigned long bits) const {
    Exact high =
        Scaled(-static_cast<long>(bits)).Scaled(static_cast<long>(bits));
    return *this - high;
  }
  bool operator<(const Exact& b) const { return mpfr_less_p(value_, b.value_); }
  bool IsNegative() const { return mpfr_sgn(value_) < 0; }
  // floor(log2 a) for a > 0.
  long Log2() const { return static_cast<long>(mpfr_get_exp(value_)) - 1; }

  // The limbs of a nonnegative integer below 2^(32 kLimbs).
  template <std::size_t kLimbs>
  Fixed<kLimbs> ToFixed() const {
    Fixed<kLimbs> r;
    Exact rest(*this);
    for (std::size_t i = kLimbs; i-- > 0;) {
      const Exact limb = rest.Scaled(-32 * static_cast<long>(i));
      r.limb[i] = static_cast<Limb>(mpfr_get_ui(limb.value_, MPFR_RNDZ));
      rest = rest - limb.Scaled(32 * static_cast<long>(i));
    }
    return r;
  }
  std::uint64_t ToUint64() const {
    const Exact high = Scaled(-32);
    const Exact low = *this - high.Scaled(32);
    return (std::uint64_t{mpfr_get_ui(high.value_, MPFR_RNDZ)} << 32) |
           mpfr_get_ui(low.value_, MPFR_RNDZ);
  }

 private:
  mpfr_t value_;
};

Exact PowerOfTwo(long n) { return Exact(1).Scaled(n); }

// Limbs that make the carries, borrows and corrections happen: the extremes
// and their neighbours, and random ones.
class LimbSource {
 public:
  Limb Next() {
    static constexpr std::array<Limb, 8> kEdges = {
        0,           1,           2,           0x7FFF'FFFF,
        0x8000'0000, 0x8000'0001, 0xFFFF'FFFE, 0xFFFF'FFFF};
    const std::uint64_t pick = generator_();
    if (pick % 3 == 0) return static_cast<Limb>(generator_());
    return kEdges[(pick >> 8) % kEdges.size()];
  }

  // A number whose integer part is below 2^integerBits.
  template <std::size_t kLimbs>
  Fixed<kLimbs> Number(int integerBits) {
    Fixed<kLimbs> a;
    for (Limb& l : a.limb) l = Next();
    a.limb[kLimbs - 1] = static_cast<Limb>(
        integerBits >= 32
            ? a.limb[kLimbs - 1]
            : a.limb[kLimbs - 1] & ((Limb{1} << integerBits) - 1));
    return a;
  }

  std::uint64_t Draw() { return generator_(); }

 private:
  std::mt19937_64 generator_{20250112};
};

constexpr int kCases = 4000;

template <std::size_t kLimbs>
constexpr long kF = FractionBits<kLimbs>();

template <std::size_t kLimbs>
void ExpectMulIsTheTruncatedProduct() {
  SCOPED_TRACE(testing::Message() << kLimbs << " limbs");
  LimbSource source;
  for (int c = 0; c < kCases; ++c) {
    // Integer parts below 2^16 keep the product below 2^32.
    const Fixed<kLimbs> a = source.Number<kLimbs>(16);
    const Fixed<kLimbs> b = source.Number<kLimbs>(c % 2 == 0 ? 16 : 0);
    const Fixed<kLimbs> expected =
        (Exact(a) * Exact(b)).Scaled(-kF<kLimbs>).template ToFixed<kLimbs>();
    ASSERT_EQ(expected, Mul(a, b)) << a << " * " << b;
  }
}

TEST(FixedPointTest, MulIsTheTruncatedProduct) {
  ExpectMulIsTheTruncatedProduct<2>();
  ExpectMulIsTheTruncatedProduct<3>();
  ExpectMulIsTheTruncatedProduct<4>();
  ExpectMulIsTheTruncatedProduct<8>();
  ExpectMulIsTheTruncatedProduct<64>();
}

// The largest product the format holds, and the ones that carry through
// every limb.
TEST(FixedPointTest, MulAtTheTopOfTheFormat) {
  Fixed<4> almostTwo;
  almostTwo.limb = {0xFFFF'FFFF, 0xFFFF'FFFF, 0xFFFF'FFFF, 1};
  Fixed<4> largest;
  largest.limb = {0xFFFF'FFFF, 0xFFFF'FFFF, 0xFFFF'FFFF, 0xFFFF};
  for (const auto& [a, b] :
       {std::pair{almostTwo, almostTwo}, std::pair{largest, largest},
        std::pair{largest, One<4>()}}) {
    const Fixed<4> expected = (Exact(a) * Exact(b)).Scaled(-kF<4>).ToFixed<4>();
    EXPECT_EQ(expected, Mul(a, b)) << a << " * " << b;
  }
}

template <std::size_t kLimbs>
void ExpectDivIsTheTruncatedQuotient() {
  SCOPED_TRACE(testing::Message() << kLimbs << " limbs");
  LimbSource source;
  const Exact limitOfQuotient = PowerOfTwo(32 * static_cast<long>(kLimbs));
  const Exact leastDivisor = PowerOfTwo(32);
  int checked = 0;
  for (int c = 0; c < 2 * kCases; ++c) {
    Fixed<kLimbs> a = source.Number<kLimbs>(32);
    Fixed<kLimbs> b = source.Number<kLimbs>(32);
    // Divisors of every length down to two limbs; a dividend with as many
    // limbs as the divisor keeps the quotient below 2^32 (most of them with
    // one limb more also do).
    const std::size_t length = 2 + source.Draw() % (kLimbs - 1);
    for (std::size_t i = length; i < kLimbs; ++i) b.limb[i] = 0;
    for (std::size_t i = length + c % 2; i < kLimbs; ++i) a.limb[i] = 0;
    if (Exact(b) < leastDivisor) continue;
    const Exact q = FloorDiv(Exact(a).Scaled(kF<kLimbs>), Exact(b));
    if (!(q < limitOfQuotient)) continue;  // at or above 2^32
    ++checked;
    ASSERT_EQ(q.template ToFixed<kLimbs>(), Div(a, b)) << a << " / " << b;
  }
  EXPECT_GT(checked, kCases);
}

TEST(FixedPointTest, DivIsTheTruncatedQuotient) {
  ExpectDivIsTheTruncatedQuotient<3>();
  ExpectDivIsTheTruncatedQuotient<4>();
  ExpectDivIsTheTruncatedQuotient<8>();
  ExpectDivIsTheTruncatedQuotient<64>();
}

// Divisions where the estimate of a quotient limb takes two corrections, and
// where it is still one too large after them, so that the divisor is added
// back: rare among random limbs, these were found by a search with an
// instrumented copy of Div.
TEST(FixedPointTest, DivWhereTheEstimateIsCorrected) {
  struct Case {
    Fixed<4> a;
    Fixed<4> b;
  };
  const Case cases[] = {
      // two corrections
      {{{0x7a34c162, 0xd9ff7cf6, 0xfffffffe, 0x8d0ea181}},
       {{0x80000000, 0x2e11cae4, 0xffffffff, 0xa8d0cb6f}}},
      {{{0x132e24b5, 0x76118ace, 0x05348a55, 0xd6aaf875}},
       {{0x80000000, 0x80000001, 0xfffffffe, 0x80000000}}},
      {{{0x80000001, 0x00000001, 0x7fffffff, 0x00000001}},
       {{0x80000000, 0xe38d6ffb, 0x80000000, 0x00000000}}},
      // added back
      {{{0x1536dfbd, 0x2d4426f8, 0x7fffffff, 0x80000001}},
       {{0x70276419, 0xffffffff, 0x00000002, 0xffffffff}}},
      {{{0x80000001, 0x00000000, 0x80000000, 0x00000002}},
       {{0x00000000, 0xffffffff, 0x00000000, 0x80000000}}},
      {{{0x7fffffff, 0x00000000, 0x00000000, 0x7fffffff}},
       {{0x80000001, 0x00000000, 0xfffffffe, 0x00000000}}},
  };
  for (const Case& c : cases) {
    const Exact q = FloorDiv(Exact(c.a).Scaled(kF<4>), Exact(c.b));
    ASSERT_TRUE(q < PowerOfTwo(128)) << "a quotient of 2^32 or more";
    EXPECT_EQ(q.ToFixed<4>(), Div(c.a, c.b)) << c.a << " / " << c.b;
  }
}

template <std::size_t kLimbs>
void ExpectDivSmallIsTheTruncatedQuotient() {
  LimbSource source;
  for (int c = 0; c < kCases; ++c) {
    const Fixed<kLimbs> a = source.Number<kLimbs>(32);
    Limb d = source.Next();
    if (d == 0) d = static_cast<Limb>(c + 1);
    const Fixed<kLimbs> expected =
        FloorDiv(Exact(a), Exact(d)).template ToFixed<kLimbs>();
    ASSERT_EQ(expected, DivSmall(a, d)) << a << " / " << d;
  }
}

TEST(FixedPointTest, DivSmallIsTheTruncatedQuotient) {
  ExpectDivSmallIsTheTruncatedQuotient<3>();
  ExpectDivSmallIsTheTruncatedQuotient<8>();
}

// Shifts by every amount around the limb edges, into a narrower format and
// into the same one.
TEST(FixedPointTest, ShiftsAndBitsAreFloorsOfPowersOfTwo) {
  LimbSource source;
  const int shifts[] = {0,  1,  11,  31,  32,  33,  63,  64, 65,
                        95, 96, 127, 128, 129, 191, 192, 200};
  for (int c = 0; c < 200; ++c) {
    const Fixed<6> a = source.Number<6>(32);
    const Exact exact(a);
    for (const int shift : shifts) {
      SCOPED_TRACE(testing::Message() << a << " shift " << shift);
      const Exact shifted = exact.Scaled(-shift);
      EXPECT_EQ(shifted.Low(192).ToFixed<6>(), ShiftRight<6>(a, shift));
      EXPECT_EQ(shifted.Low(128).ToFixed<4>(), ShiftRight<4>(a, shift));
      EXPECT_EQ(shifted.Low(64).ToUint64(), BitsFrom(a, shift));
      // Bits from below bit 0 are zeros.
      EXPECT_EQ(exact.Scaled(shift).Low(64).ToUint64(), BitsFrom(a, -shift));
    }
    EXPECT_EQ(exact.Scaled(-64).ToFixed<4>(), (Truncate<4>(a)));
    EXPECT_EQ(a, (Truncate<6>(a)));
    if (!IsZero(a)) {
      EXPECT_EQ(exact.Log2(), TopBit(a)) << a;
    }
  }
  EXPECT_EQ(-1, TopBit(Fixed<6>{}));
  EXPECT_TRUE(IsZero(Fixed<6>{}));
}

TEST(FixedPointTest, SumsAndDifferencesAreExact) {
  LimbSource source;
  for (int c = 0; c < kCases; ++c) {
    // Integer parts below 2^31 keep the sum below 2^32.
    const Fixed<5> a = source.Number<5>(31);
    const Fixed<5> b = source.Number<5>(31);
    const Exact sum = Exact(a) + Exact(b);
    ASSERT_EQ(sum.ToFixed<5>(), Add(a, b)) << a << " + " << b;
    const bool aFirst = !(Exact(a) < Exact(b));
    const Fixed<5>& larger = aFirst ? a : b;
    const Fixed<5>& smaller = aFirst ? b : a;
    ASSERT_EQ((Exact(larger) - Exact(smaller)).ToFixed<5>(),
              Sub(larger, smaller))
        << larger << " - " << smaller;
    const std::uint64_t n = source.Draw() >> (source.Draw() % 64);
    ASSERT_EQ((Exact(a) + Exact(n)).ToFixed<5>(), AddUlps(a, n))
        << a << " + " << n;
    const Exact difference = Exact(larger) - Exact(n);
    if (!difference.IsNegative()) {
      ASSERT_EQ(difference.ToFixed<5>(), SubUlps(larger, n))
          << larger << " - " << n;
    }
  }
}

TEST(FixedPointTest, FromPartsPlacesTheSignificand) {
  struct Case {
    std::uint64_t significand;
    int exponent;
  };
  const Case cases[] = {
      {1, 0},
      {1, -96},
      {0x1F'FFFF'FFFF'FFFF, -52},
      {0x1F'FFFF'FFFF'FFFF, -20},
      {0x10'0000'0000'0001, -148},
      {0xFFFF'FFFF'FFFF'FFFF, -65},
      {3, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.significand << std::dec
                                    << " x 2^" << c.exponent);
    const Exact expected = Exact(c.significand).Scaled(kF<4> + c.exponent);
    EXPECT_EQ(expected.ToFixed<4>(), FromParts<4>(c.significand, c.exponent));
  }
}

// The examples of fixed_point.h.
TEST(FixedPointTest, TheHeaderExamplesHold) {
  const Fixed<3> oneAndAHalf{{0, 0x8000'0000, 1}};
  EXPECT_EQ((Fixed<3>{{0, 0x4000'0000, 2}}), Mul(oneAndAHalf, oneAndAHalf));
  EXPECT_EQ((Fixed<3>{{0x5555'5555, 0x5555'5555, 0}}),
            Div(One<3>(), Fixed<3>{{0, 0, 3}}));
  EXPECT_EQ((Fixed<3>{{0, 0x2000'0000, 0}}), ShiftRight<3>(One<3>(), 3));
}

}  // namespace
}  // namespace torvex::fixed_point

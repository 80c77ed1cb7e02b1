// The claims of trig_levels.h, each checked with MPFR at its extreme: every
// intermediate value of the evaluation against the exact one, at every
// level, and the figures the claims quote.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <optional>
#include <type_traits>
#include <vector>

#include "numerics/extended.h"
#include "numerics/fixed_point.h"
#include "numerics/trig_levels.h"

namespace torvex::trig_levels {
namespace {

using fixed_point::FractionBits;

constexpr double kPi = 0x1.921fb54442d18p1;           // the double below pi
constexpr double kBelowHalfPi = 0x1.921fb54442d18p0;  // the double below pi/2
constexpr double kTanLimit = 1.5;

double Next(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + 1);
}
double Previous(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) - 1);
}

// A real number in MPFR with room for every value of the finest format and
// its products; the operations the checks need, rounded to nearest.
class Real {
 public:
  static constexpr mpfr_prec_t kBits = 6000;

  Real() { mpfr_init2(value_, kBits); }
  explicit Real(double x) : Real() { mpfr_set_d(value_, x, MPFR_RNDN); }
  template <std::size_t kLimbs>
  explicit Real(const Fixed<kLimbs>& a) : Real() {
    mpfr_set_ui(value_, 0, MPFR_RNDN);
    for (std::size_t i = kLimbs; i-- > 0;) {
      mpfr_mul_2ui(value_, value_, 32, MPFR_RNDN);
      mpfr_add_ui(value_, value_, a.limb[i], MPFR_RNDN);
    }
    mpfr_div_2ui(value_, value_, FractionBits<kLimbs>(), MPFR_RNDN);
  }
  Real(const Real& other) : Real() {
    mpfr_set(value_, other.value_, MPFR_RNDN);
  }
  Real& operator=(const Real& other) {
    mpfr_set(value_, other.value_, MPFR_RNDN);
    return *this;
  }
  ~Real() { mpfr_clear(value_); }

  static Real Pi() {
    Real r;
    mpfr_const_pi(r.value_, MPFR_RNDN);
    return r;
  }

  friend Real operator-(const Real& a, const Real& b) {
    Real r;
    mpfr_sub(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Real operator*(const Real& a, const Real& b) {
    Real r;
    mpfr_mul(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  friend Real operator/(const Real& a, const Real& b) {
    Real r;
    mpfr_div(r.value_, a.value_, b.value_, MPFR_RNDN);
    return r;
  }
  Real Scaled(long n) const {
    Real r(*this);
    mpfr_mul_2si(r.value_, r.value_, n, MPFR_RNDN);
    return r;
  }
  Real Sin() const { return Apply(mpfr_sin); }
  Real Cos() const { return Apply(mpfr_cos); }
  Real Abs() const { return Apply(mpfr_abs); }
  bool operator<(const Real& b) const { return mpfr_less_p(value_, b.value_); }
  double ToDouble() const { return mpfr_get_d(value_, MPFR_RNDN); }

 private:
  template <typename Function>
  Real Apply(Function function) const {
    Real r;
    function(r.value_, value_, MPFR_RNDN);
    return r;
  }

  mpfr_t value_;
};

// |approximation - exact| in ulps of the format.
template <std::size_t kLimbs>
double UlpsOff(const Fixed<kLimbs>& approximation, const Real& exact) {
  return (Real(approximation) - exact)
      .Abs()
      .Scaled(FractionBits<kLimbs>())
      .ToDouble();
}

// The check once for each level's format, 4 to kFinestLimbs limbs.
template <typename Check>
void ForEachLevel(const Check& check) {
  check(std::integral_constant<std::size_t, 4>{});
  check(std::integral_constant<std::size_t, 8>{});
  check(std::integral_constant<std::size_t, 16>{});
  check(std::integral_constant<std::size_t, 32>{});
  check(std::integral_constant<std::size_t, kFinestLimbs>{});
}

// The reduced argument t of x (Claim 2), exactly.
Real ReducedArgument(double x) {
  if (std::bit_cast<std::uint64_t>(x) <= kHalfPiBits) return Real(x);
  return Real::Pi() - Real(x);
}

// The arguments at the ends of each claim: the largest t, either side of
// pi/2, the smallest pi - x, the top of the binade [1/2, 1), where the
// tangent's second factor peaks, and the end of the tangent's domain, with
// some between.
std::vector<double> ExtremeArguments(double limit) {
  std::vector<double> arguments = {
      kBelowHalfPi,
      Next(kBelowHalfPi),
      kPi,
      Previous(kPi),
      Previous(1.0),
      1.0,
      0x1.0c152382d7365p0,  // pi/3
      0x1.0c152382d7366p0,
      Previous(0.5),
      0.5,
      kTanLimit,
      Previous(kTanLimit),
      2.0,
      3.0,
      0x1p-30,
      1e-10,
      0x1p-1022,
  };
  if (!kSoftExtended) arguments.push_back(0x1p-1074);
  std::erase_if(arguments, [limit](double x) { return x > limit; });
  return arguments;
}

// Claim 1: the sum with its guard limbs within its bound, the term counts,
// and pi~ within kPiError at every truncation the levels use.
TEST(TrigBoundsTest, Claim1Pi) {
  constexpr std::size_t kWork = kReductionLimbs + kPiGuardLimbs;
  constexpr int kF = FractionBits<kWork>();
  EXPECT_EQ(2144, kF);
  const Real pi = Real::Pi();
  EXPECT_LT(UlpsOff(MachinPi(), pi), 15892.0);
  // m^(2j+1) <= 2^F for j < terms, and not for j = terms.
  struct Terms {
    int m;
    int terms;
  };
  for (const Terms c : {Terms{5, 462}, Terms{239, 136}}) {
    SCOPED_TRACE(c.m);
    const Real m(c.m);
    Real power = m;  // m^(2j+1)
    const Real limit = Real(1.0).Scaled(kF);
    int terms = 0;
    while (!(limit < power)) {
      ++terms;
      power = power * m * m;
    }
    EXPECT_EQ(c.terms, terms);
  }
  EXPECT_LT(UlpsOff(Pi(), pi), static_cast<double>(kPiError));
  ForEachLevel([&pi](auto limbs) {
    constexpr std::size_t kFine = decltype(limbs)::value + 2;
    EXPECT_LT(UlpsOff(fixed_point::Truncate<kFine>(Pi()), pi),
              static_cast<double>(kPiError))
        << kFine << " limbs";
  });
}

// Claim 2: T~ within kReducedError of T (exact below pi/2), in [1, 2); the
// smallest pi - x above 2^-53, so that at least 11 bits are shifted out.
TEST(TrigBoundsTest, Claim2TheReducedArgument) {
  EXPECT_LT(Real(0x1p-53), Real::Pi() - Real(kPi));
  EXPECT_LT(Real::Pi().Scaled(-1), Real(Next(kBelowHalfPi)));
  EXPECT_LT(Real(kBelowHalfPi), Real::Pi().Scaled(-1));
  const Real one(1.0);
  const Real two(2.0);
  for (const double x : ExtremeArguments(kPi)) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const Real t = ReducedArgument(x);
    EXPECT_LT(t, Real::Pi().Scaled(-1));
    ForEachLevel([&](auto limbs) {
      constexpr std::size_t kLimbs = decltype(limbs)::value;
      SCOPED_TRACE(testing::Message() << kLimbs << " limbs");
      const Reduced<kLimbs> r = Reduce<kLimbs>(std::bit_cast<std::uint64_t>(x));
      const double off = UlpsOff(r.t, t.Scaled(r.scale));
      if (x <= kBelowHalfPi) {
        EXPECT_EQ(0.0, off);
        EXPECT_EQ(Ulps{0}, r.error);
      } else {
        EXPECT_LT(off, static_cast<double>(kReducedError));
        EXPECT_EQ(kReducedError, r.error);
      }
      EXPECT_FALSE(Real(r.t) < one);
      EXPECT_LT(Real(r.t), two);
    });
  }
  // At the smallest difference the shift drops 11 bits exactly: the top bit
  // of pi - x is at 2^-53.
  EXPECT_EQ(53, Reduce<4>(std::bit_cast<std::uint64_t>(kPi)).scale);
}

// Claim 3: u~ below 2.5 and within uError of t^2.
TEST(TrigBoundsTest, Claim3TheSquare) {
  EXPECT_LT(Real::Pi() * Real::Pi(), Real(2.4675 * 4));
  for (const double x : ExtremeArguments(kPi)) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const Real t = ReducedArgument(x);
    ForEachLevel([&](auto limbs) {
      constexpr std::size_t kLimbs = decltype(limbs)::value;
      SCOPED_TRACE(testing::Message() << kLimbs << " limbs");
      const Reduced<kLimbs> r = Reduce<kLimbs>(std::bit_cast<std::uint64_t>(x));
      const Bounded<kLimbs> u = Square(r);
      EXPECT_LT(Real(u.value), Real(2.5));
      EXPECT_LE(UlpsOff(u.value, t * t), static_cast<double>(u.error));
    });
  }
}

// Claims 4 and 5: S~ and C~ within their bounds, with and without the
// cosine, and the number of terms at the largest u.
TEST(TrigBoundsTest, Claims4And5TheSeries) {
  for (const double x : ExtremeArguments(kPi)) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const Real t = ReducedArgument(x);
    const Real sine = t.Sin() / t;
    const Real cosine = t.Cos();
    ForEachLevel([&](auto limbs) {
      constexpr std::size_t kLimbs = decltype(limbs)::value;
      SCOPED_TRACE(testing::Message() << kLimbs << " limbs");
      const Bounded<kLimbs> u =
          Square(Reduce<kLimbs>(std::bit_cast<std::uint64_t>(x)));
      const std::optional<Series<kLimbs>> both = EvaluateSeries<true>(u);
      const std::optional<Series<kLimbs>> alone = EvaluateSeries<false>(u);
      ASSERT_TRUE(both && alone);
      EXPECT_LE(UlpsOff(both->sine, sine),
                static_cast<double>(both->sineError));
      EXPECT_LE(UlpsOff(both->cosine, cosine),
                static_cast<double>(both->cosineError));
      EXPECT_LE(UlpsOff(alone->sine, sine),
                static_cast<double>(alone->sineError));
    });
  }
  // The last term a_n = u^floor(n/2) / n! of at least one ulp at the largest
  // u, for each level's F.
  const Real u = Real(kBelowHalfPi) * Real(kBelowHalfPi);
  struct Level {
    int fractionBits;
    int lastTerm;
    Limb maxTerms;
  };
  const Level levels[] = {{96, 31, kMaxTerms<4>},
                          {224, 58, kMaxTerms<8>},
                          {480, 103, kMaxTerms<16>},
                          {992, 182, kMaxTerms<32>},
                          {2016, 322, kMaxTerms<kFinestLimbs>}};
  for (const Level& level : levels) {
    SCOPED_TRACE(level.fractionBits);
    const Real ulp = Real(1.0).Scaled(-level.fractionBits);
    Real term(1.0);
    int n = 0;
    while (true) {
      const int next = n + 1;
      const Real a = next % 2 == 1 ? term / Real(next) : term * u / Real(next);
      if (a < ulp) break;
      term = a;
      n = next;
    }
    EXPECT_EQ(level.lastTerm, n);
    EXPECT_LT(static_cast<Limb>(n), level.maxTerms);
  }
}

// Claim 6: N~ within productError of 2^s sin t, and above 1/2.
TEST(TrigBoundsTest, Claim6TheSinesSignificand) {
  for (const double x : ExtremeArguments(kPi)) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const Real sine = ReducedArgument(x).Sin();
    ForEachLevel([&](auto limbs) {
      constexpr std::size_t kLimbs = decltype(limbs)::value;
      SCOPED_TRACE(testing::Message() << kLimbs << " limbs");
      const Reduced<kLimbs> r = Reduce<kLimbs>(std::bit_cast<std::uint64_t>(x));
      const std::optional<Series<kLimbs>> series =
          EvaluateSeries<false>(Square(r));
      ASSERT_TRUE(series);
      const Bounded<kLimbs> n = SineSignificand(r, *series);
      EXPECT_LE(UlpsOff(n.value, sine.Scaled(r.scale)),
                static_cast<double>(n.error));
      EXPECT_LT(Real(0.5), Real(n.value));
    });
  }
}

// The two factors of Claim 7 for one argument, with C~ as level 0 forms it.
struct Factors {
  bool halfOrMore;  // C~ >= 1/2
  double first;     // 1 / C~
  double second;    // N / (C C~)
  double cosine;    // C
};

Factors FactorsAt(double x) {
  const Reduced<4> r = Reduce<4>(std::bit_cast<std::uint64_t>(x));
  const std::optional<Series<4>> series = EvaluateSeries<true>(Square(r));
  const Real t(x);
  const Real cosine = t.Cos();
  const Real n = t.Sin().Scaled(r.scale);
  const Real approximate(series->cosine);
  return {!(approximate < Real(0.5)), (Real(1.0) / approximate).ToDouble(),
          (n / (cosine * approximate)).ToDouble(), cosine.ToDouble()};
}

// Claim 7: the factors below 2 and 5.77 for C~ >= 1/2 (not below 5: the
// second nears 5.765 as t rises to 1), below 17 and 612 else, and C > 1/16
// in the domain; the quotient within its bound.
TEST(TrigBoundsTest, Claim7TheTangentsQuotient) {
  EXPECT_LT(Real(0.0707), Real(kTanLimit).Cos());
  const Factors nearOne = FactorsAt(Previous(1.0));
  EXPECT_TRUE(nearOne.halfOrMore);
  EXPECT_GT(nearOne.second, 5.76);
  EXPECT_LT(nearOne.second, 5.77);
  const Factors end = FactorsAt(kTanLimit);
  EXPECT_FALSE(end.halfOrMore);
  EXPECT_NEAR(14.14, end.first, 0.01);
  EXPECT_NEAR(199.3, end.second, 0.1);

  // Every 2^-10 of the domain and the ends of each binade.
  std::vector<double> arguments;
  for (int k = 1; k <= 1536; ++k) arguments.push_back(k * 0x1p-10);
  for (double x = 0x1p-40; x <= 1.0; x *= 2.0) {
    arguments.push_back(x);
    arguments.push_back(Previous(x));
  }
  double largestSecond[2] = {0.0, 0.0};  // C~ < 1/2, C~ >= 1/2
  for (const double x : arguments) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const Factors f = FactorsAt(x);
    EXPECT_GT(f.cosine, 1.0 / 16.0);
    if (f.halfOrMore) {
      EXPECT_LE(f.first, 2.0);
      EXPECT_LT(f.second, 5.77);
    } else {
      EXPECT_GT(f.cosine, 1.0 / 18.0);
      EXPECT_LT(f.first, 17.0);
      EXPECT_LT(f.second, 612.0);
    }
    double& largest = largestSecond[f.halfOrMore ? 1 : 0];
    if (f.second > largest) largest = f.second;
  }
  EXPECT_GT(largestSecond[1], 5.76);  // at 1 - 2^-53
  EXPECT_LT(largestSecond[0], 200.0);

  for (const double x : ExtremeArguments(kTanLimit)) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const Real t(x);
    const Real tangent = t.Sin() / t.Cos();
    ForEachLevel([&](auto limbs) {
      constexpr std::size_t kLimbs = decltype(limbs)::value;
      SCOPED_TRACE(testing::Message() << kLimbs << " limbs");
      const Reduced<kLimbs> r = Reduce<kLimbs>(std::bit_cast<std::uint64_t>(x));
      const std::optional<Series<kLimbs>> series =
          EvaluateSeries<true>(Square(r));
      ASSERT_TRUE(series);
      const std::optional<Bounded<kLimbs>> q =
          TangentSignificand(SineSignificand(r, *series), *series);
      ASSERT_TRUE(q);
      EXPECT_LE(UlpsOff(q->value, tangent.Scaled(r.scale)),
                static_cast<double>(q->error));
      EXPECT_LT(Real(q->value), Real(15.0));
      EXPECT_LT(series->cosineError, Ulps{1} << 10);
      EXPECT_LT(SineSignificand(r, *series).error, Ulps{1} << 10);
    });
  }
}

// Claim 9: at the finest level the bounds stay below 2^18 ulps.
TEST(TrigBoundsTest, Claim9TheFinestBounds) {
  for (const double x : ExtremeArguments(kPi)) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << x);
    const Reduced<kFinestLimbs> r =
        Reduce<kFinestLimbs>(std::bit_cast<std::uint64_t>(x));
    const std::optional<Series<kFinestLimbs>> series =
        EvaluateSeries<true>(Square(r));
    ASSERT_TRUE(series);
    const Bounded<kFinestLimbs> n = SineSignificand(r, *series);
    EXPECT_LT(n.error, Ulps{1} << 18);
    if (x <= kTanLimit) {
      const std::optional<Bounded<kFinestLimbs>> q =
          TangentSignificand(n, *series);
      ASSERT_TRUE(q);
      EXPECT_LT(q->error, Ulps{1} << 18);
    }
  }
}

}  // namespace
}  // namespace torvex::trig_levels

#include "numerics/trig.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cstdint>
#include <ios>
#include <optional>
#include <ostream>
#include <random>
#include <vector>

#include "numerics/degrees.h"
#include "numerics/extended.h"
#include "testing/trig_probe.h"

namespace torvex {
namespace {

using trig_testing::kTrigLevels;
using trig_testing::PiLimbs;
using trig_testing::SinAtLevel;
using trig_testing::TanAtLevel;

// The double nearest pi, which lies below pi, and the largest double below
// pi/2.
constexpr double kPi = 0x1.921fb54442d18p1;
constexpr double kBelowHalfPi = 0x1.921fb54442d18p0;
constexpr double kTanLimit = 1.5;

double Next(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + 1);
}
double Previous(double x) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) - 1);
}

// An Extended's exact value, comparable and printable.
struct Value {
  bool negative = false;
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;

  explicit Value(const ExtendedParts& parts)
      : negative(parts.negative),
        significand(parts.significand),
        exponent(parts.exponent) {}
  explicit Value(Extended x) : Value(DecomposeExtended(x)) {}
  Value(std::uint64_t significand, std::int32_t exponent)
      : significand(significand), exponent(exponent) {}

  bool operator==(const Value&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Value& value) {
    return out << (value.negative ? "-" : "") << std::hex << std::showbase
               << value.significand << std::dec << " x 2^" << value.exponent;
  }
};

enum class Function { kSin, kTan };

// sin and tan of a double, correctly rounded to 64 bits by MPFR.
class Mpfr {
 public:
  Mpfr() {
    mpfr_init2(argument_, 53);
    mpfr_init2(value_, 64);
    mpfr_init2(scaled_, 64);
    mpfr_init2(high_, 64);
  }
  ~Mpfr() {
    mpfr_clear(argument_);
    mpfr_clear(value_);
    mpfr_clear(scaled_);
    mpfr_clear(high_);
  }
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;

  Value Of(Function function, double x) {
    mpfr_set_d(argument_, x, MPFR_RNDN);  // exact
    if (function == Function::kSin) {
      mpfr_sin(value_, argument_, MPFR_RNDN);
    } else {
      mpfr_tan(value_, argument_, MPFR_RNDN);
    }
    return Parts(value_);
  }

  Value QuarterPi() {
    mpfr_const_pi(value_, MPFR_RNDN);
    mpfr_div_2ui(value_, value_, 2, MPFR_RNDN);  // exact
    return Parts(value_);
  }

 private:
  // The exact significand and exponent of a 64-bit value; every step is
  // exact.
  Value Parts(mpfr_srcptr value) {
    if (mpfr_zero_p(value)) return Value(ExtendedParts{});
    const mpfr_exp_t exponent = mpfr_get_exp(value);  // value in [2^(e-1), 2^e)
    mpfr_abs(scaled_, value, MPFR_RNDN);
    mpfr_mul_2si(scaled_, scaled_, 64 - exponent, MPFR_RNDN);  // [2^63, 2^64)
    mpfr_div_2ui(high_, scaled_, 32, MPFR_RNDN);
    mpfr_floor(high_, high_);
    const std::uint64_t high = mpfr_get_ui(high_, MPFR_RNDZ);
    mpfr_mul_2ui(high_, high_, 32, MPFR_RNDN);
    mpfr_sub(scaled_, scaled_, high_, MPFR_RNDN);
    const std::uint64_t low = mpfr_get_ui(scaled_, MPFR_RNDZ);
    return Value(ExtendedParts{mpfr_signbit(value) != 0, (high << 32) | low,
                               static_cast<std::int32_t>(exponent - 64)});
  }

  mpfr_t argument_;
  mpfr_t value_;
  mpfr_t scaled_;
  mpfr_t high_;
};

Value Ours(Function function, double x) {
  return Value(function == Function::kSin ? Sin(x) : Tan(x));
}

const char* Name(Function function) {
  return function == Function::kSin ? "Sin" : "Tan";
}

// Compares every argument with MPFR; reports the first few that differ.
void ExpectCorrectlyRounded(Function function,
                            const std::vector<double>& arguments) {
  Mpfr mpfr;
  int wrong = 0;
  for (const double x : arguments) {
    const Value expected = mpfr.Of(function, x);
    const Value actual = Ours(function, x);
    if (!(expected == actual) && ++wrong <= 10) {
      ADD_FAILURE() << Name(function) << "(" << std::hexfloat << x
                    << std::defaultfloat << "): " << actual << ", MPFR gives "
                    << expected;
    }
  }
  EXPECT_EQ(0, wrong) << "of " << arguments.size() << " arguments";
}

// The radians of the polygon of n sides, n = 3 to 1,000,000, as the
// estimator forms them.
std::vector<double> PolygonAngles() {
  std::vector<double> angles;
  for (std::int32_t n = 3; n <= 1'000'000; ++n) {
    angles.push_back(
        DegreesToRadians(static_cast<double>(Extended{180.0} / Extended(n))));
  }
  return angles;
}

// The radians of every needle angle, draw k = 0 to 32767, as the needle
// throws form them.
std::vector<double> NeedleAngles() {
  std::vector<double> angles;
  for (std::int32_t k = 0; k < 32768; ++k) {
    const float r1 = static_cast<float>(k) * 0x1p-15f;
    angles.push_back(
        DegreesToRadians(static_cast<double>(Extended{r1} * 180.0)));
  }
  return angles;
}

TEST(TrigTest, SinAtEveryPolygonAngle) {
  ExpectCorrectlyRounded(Function::kSin, PolygonAngles());
}

TEST(TrigTest, TanAtEveryPolygonAngle) {
  ExpectCorrectlyRounded(Function::kTan, PolygonAngles());
}

TEST(TrigTest, SinAtEveryNeedleAngle) {
  ExpectCorrectlyRounded(Function::kSin, NeedleAngles());
}

TEST(TrigTest, AtanOfOneIsQuarterPiRounded) {
  Mpfr mpfr;
  const Value expected(0xC90FDAA22168C235, -64);
  EXPECT_EQ(expected, mpfr.QuarterPi());
  EXPECT_EQ(expected, Value(AtanOfOne()));
}

// The examples of trig.h; the values are MPFR's.
TEST(TrigTest, TheHeaderExamplesHold) {
  if (!kSoftExtended) {
    EXPECT_EQ(Value(0x8000000000000000, -1137), Value(Sin(0x1p-1074)));
  }
  EXPECT_EQ(Value(0x8000000000000000, -63), Value(Sin(kBelowHalfPi)));
  EXPECT_EQ(Value(0x8D313198A2E03707, -116), Value(Sin(kPi)));
  EXPECT_EQ(0x1.921fb54442d18p-1, DegreesToRadians(45.0));
  EXPECT_EQ(Value(0xFFFFFFFFFFFFFB96, -64), Value(Tan(0x1.921fb54442d18p-1)));
}

// The software Extended holds no subnormal value, so there the domain
// starts at the least normal double.
bool InExtendedRange(double x) {
  return !kSoftExtended || x == 0.0 || x >= 0x1p-1022;
}

std::vector<double> EdgeArguments(double limit) {
  std::vector<double> edges = {
      0x1p-1074,  // the least subnormal
      0x1.ffffffffffffep-1023,
      0x1p-1022,  // the least normal
      0x1p-32,    // the last power of two whose sine rounds to itself
      0x1.0000000000001p-32,
      0x1p-31,  // x^3/6 above half an ulp below x
      0x1p-20,
      1e-10,
      0.5,
      1.0,
      Previous(kTanLimit),
      kTanLimit,
      Next(kTanLimit),
      Previous(kBelowHalfPi),
      kBelowHalfPi,        // the last argument taken as it is
      Next(kBelowHalfPi),  // the first one reduced to pi - x
      2.0,
      3.0,
      Previous(Previous(kPi)),
      Previous(kPi),
      kPi,
      DegreesToRadians(60.0),
      DegreesToRadians(45.0),
      DegreesToRadians(30.0),
      DegreesToRadians(90.0),
      DegreesToRadians(180.0),
  };
  std::erase_if(edges,
                [limit](double x) { return x > limit || !InExtendedRange(x); });
  return edges;
}

TEST(TrigTest, EdgesOfTheDomain) {
  ExpectCorrectlyRounded(Function::kSin, EdgeArguments(kPi));
  ExpectCorrectlyRounded(Function::kTan, EdgeArguments(kTanLimit));
  for (const double zero : {0.0, -0.0}) {
    SCOPED_TRACE(zero);
    EXPECT_EQ(0.0, Sin(zero));
    EXPECT_EQ(0.0, Tan(zero));
  }
}

// Debug builds check the domains that trig.h states, just past each end.
TEST(TrigDeathTest, ArgumentsOutsideTheDomainStopDebugBuilds) {
#ifdef NDEBUG
  GTEST_SKIP() << "built with NDEBUG: the domains are not checked";
#else
  volatile double sink = 0.0;
  EXPECT_DEATH(sink = static_cast<double>(Sin(Next(kPi))), "InSinDomain");
  EXPECT_DEATH(sink = static_cast<double>(Sin(-0x1p-1074)), "InSinDomain");
  EXPECT_DEATH(sink = static_cast<double>(Tan(Next(kTanLimit))), "InTanDomain");
  EXPECT_DEATH(sink = static_cast<double>(Tan(-0x1p-1074)), "InTanDomain");
  static_cast<void>(sink);
#endif
}

// Arguments whose bit patterns are uniform in [low, high]: the lowest range
// spreads them over all binades down to the subnormals.
std::vector<double> RandomArguments(double low, double high, int count) {
  std::mt19937_64 generator(20240611);
  std::uniform_int_distribution<std::uint64_t> bits(
      std::bit_cast<std::uint64_t>(low), std::bit_cast<std::uint64_t>(high));
  std::vector<double> arguments;
  arguments.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const double x = std::bit_cast<double>(bits(generator));
    if (InExtendedRange(x)) arguments.push_back(x);
  }
  return arguments;
}

TEST(TrigTest, RandomArgumentsAcrossTheDomain) {
  ExpectCorrectlyRounded(Function::kSin, RandomArguments(0.0, kPi, 20000));
  ExpectCorrectlyRounded(Function::kSin, RandomArguments(0x1p-30, kPi, 20000));
  ExpectCorrectlyRounded(Function::kSin, RandomArguments(1.5, kPi, 20000));
  ExpectCorrectlyRounded(Function::kTan,
                         RandomArguments(0.0, kTanLimit, 20000));
  ExpectCorrectlyRounded(Function::kTan,
                         RandomArguments(0x1p-30, kTanLimit, 20000));
}

// Each precision level on its own either settles on the correctly rounded
// value or declines; the finest settles every argument.
void ExpectEveryLevelCorrectOrDeclining(Function function,
                                        const std::vector<double>& arguments) {
  Mpfr mpfr;
  for (const double x : arguments) {
    const Value expected = mpfr.Of(function, x);
    for (int level = 0; level < kTrigLevels; ++level) {
      SCOPED_TRACE(testing::Message() << Name(function) << "(" << std::hexfloat
                                      << x << ") level " << level);
      const std::optional<Extended> value = function == Function::kSin
                                                ? SinAtLevel(x, level)
                                                : TanAtLevel(x, level);
      if (value) {
        EXPECT_EQ(expected, Value(*value));
      } else {
        EXPECT_LT(level, kTrigLevels - 1) << "the finest level declined";
      }
    }
  }
}

TEST(TrigTest, EveryLevelSettlesCorrectlyOrDeclines) {
  std::vector<double> sines = EdgeArguments(kPi);
  std::vector<double> tangents = EdgeArguments(kTanLimit);
  const std::vector<double> needles = NeedleAngles();
  for (std::size_t k = 0; k < needles.size(); k += 331) {
    sines.push_back(needles[k]);
  }
  const std::vector<double> polygons = PolygonAngles();
  for (std::size_t n = 0; n < polygons.size(); n += 49999) {
    sines.push_back(polygons[n]);
    tangents.push_back(polygons[n]);
  }
  const std::vector<double> nearPi = RandomArguments(3.0, kPi, 40);
  sines.insert(sines.end(), nearPi.begin(), nearPi.end());
  ExpectEveryLevelCorrectOrDeclining(Function::kSin, sines);
  ExpectEveryLevelCorrectOrDeclining(Function::kTan, tangents);
}

// Tiny arguments whose sine or tangent lies next to a rounding boundary.
// x = f 2^e with f in [1, 2) has 11 zero bits below its 64-bit ulp 2^(e-63),
// and sin x = x - x^3/6 + ..., tan x = x + x^3/3 + ...; for e = -32 to -30
// the cube term is a few ulps, f^3 2^(2e+63) / 6 (or / 3) of them. Taking f
// to 53 bits from the cube root that makes this an odd number of half ulps
// puts the value within some 2^-53 ulps of a boundary, about 2^-117 x.
std::vector<double> TinyArgumentsNextToABoundary(Function function) {
  const int divisor = function == Function::kSin ? 6 : 3;
  std::vector<double> arguments;
  mpfr_t f;
  mpfr_init2(f, 53);
  for (int e = -32; e <= -30; ++e) {
    for (int halves = 1;; halves += 2) {
      // f^3 = halves / 2 * divisor / 2^(2e+63)
      mpfr_set_si(f, static_cast<long>(halves) * divisor, MPFR_RNDN);
      mpfr_mul_2si(f, f, -(2 * e + 64), MPFR_RNDN);
      if (mpfr_cmp_ui(f, 8) >= 0) break;
      if (mpfr_cmp_ui(f, 1) < 0) continue;
      mpfr_cbrt(f, f, MPFR_RNDN);
      mpfr_mul_2si(f, f, e, MPFR_RNDN);
      arguments.push_back(mpfr_get_d(f, MPFR_RNDN));  // exact
    }
  }
  mpfr_clear(f);
  return arguments;
}

// The closest to a rounding boundary that random searches found among
// arguments that the first level cannot settle (about 10^9 of them, some
// above pi/2 for the sine and above pi/3 for the tangent). The figure is log2
// of the distance in ulps of the 64-bit value.
constexpr double kSinNextToABoundary[] = {
    0x1.94f50c7b123c5p+0,  // -29.65
    0x1.0b51214121c98p-1,  // -28.86
    0x1.8f22a4c65316p+0,   // -28.55
    0x1.2f0708d2d6d9cp+1,  // -28.08, reduced to pi - x
    0x1.3dce425fa15a7p+1,  // -27.73, reduced to pi - x
};
constexpr double kTanNextToABoundary[] = {
    0x1.4de476d7722a7p+0,  // -33.93, cos x below 1/2
    0x1.538926a1fc071p+0,  // -29.62, cos x below 1/2
    0x1.57209641dade6p+0,  // -28.94, cos x below 1/2
    0x1.0a42b7f403115p+0,  // -28.93
    0x1.7fb881a108744p-1,  // -28.14
    0x1.584c1aa55b709p-1,  // -28.09
    0x1.87104201f3cc5p-1,  // -26.59
};

// log2 of the distance of the exact value from the nearest rounding
// boundary, relative to the value.
double RelativeDistanceToABoundary(Function function, double x) {
  mpfr_t value;
  mpfr_t rest;
  mpfr_inits2(400, value, rest, static_cast<mpfr_ptr>(nullptr));
  mpfr_set_d(value, x, MPFR_RNDN);
  if (function == Function::kSin) {
    mpfr_sin(value, value, MPFR_RNDN);
  } else {
    mpfr_tan(value, value, MPFR_RNDN);
  }
  // In ulps of the 64-bit value, minus a half: a boundary at every integer.
  mpfr_mul_2si(value, value, 64 - mpfr_get_exp(value), MPFR_RNDN);
  mpfr_sub_d(value, value, 0.5, MPFR_RNDN);
  mpfr_frac(rest, value, MPFR_RNDN);
  if (mpfr_cmp_d(rest, 0.5) > 0) mpfr_ui_sub(rest, 1, rest, MPFR_RNDN);
  mpfr_log2(rest, rest, MPFR_RNDN);
  const double distance = mpfr_get_d(rest, MPFR_RNDN) - 63.0;
  mpfr_clears(value, rest, static_cast<mpfr_ptr>(nullptr));
  return distance;
}

TEST(TrigTest, ArgumentsNextToARoundingBoundary) {
  struct Case {
    Function function;
    std::vector<double> arguments;
    double within;  // log2 of the largest relative distance
  };
  const Case cases[] = {
      {Function::kSin, TinyArgumentsNextToABoundary(Function::kSin), -105.0},
      {Function::kTan, TinyArgumentsNextToABoundary(Function::kTan), -105.0},
      {Function::kSin,
       {std::begin(kSinNextToABoundary), std::end(kSinNextToABoundary)},
       -89.0},
      {Function::kTan,
       {std::begin(kTanNextToABoundary), std::end(kTanNextToABoundary)},
       -89.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.function));
    EXPECT_GE(c.arguments.size(), 4u);
    for (const double x : c.arguments) {
      EXPECT_LT(RelativeDistanceToABoundary(c.function, x), c.within)
          << std::hexfloat << x;
    }
    ExpectCorrectlyRounded(c.function, c.arguments);
    ExpectEveryLevelCorrectOrDeclining(c.function, c.arguments);
  }
}

// The reduction's pi is floor(pi 2^F) for its F fraction bits.
TEST(TrigTest, PiLimbsArePi) {
  const std::span<const std::uint32_t> limbs = PiLimbs();
  ASSERT_GE(limbs.size(), 3u);
  mpfr_t rest;
  mpfr_init2(rest, static_cast<mpfr_prec_t>(32 * limbs.size() + 64));
  mpfr_const_pi(rest, MPFR_RNDN);
  for (std::size_t i = limbs.size(); i-- > 0;) {
    // The integer part, then the next 32 bits of the fraction each time;
    // every step is exact.
    const auto limb = static_cast<std::uint32_t>(mpfr_get_ui(rest, MPFR_RNDZ));
    EXPECT_EQ(limb, limbs[i]) << "limb " << i;
    mpfr_sub_ui(rest, rest, limb, MPFR_RNDN);
    mpfr_mul_2ui(rest, rest, 32, MPFR_RNDN);
  }
  mpfr_clear(rest);
}

}  // namespace
}  // namespace torvex

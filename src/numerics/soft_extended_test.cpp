// SoftExtended against the x87 hardware, bit for bit: every result of the
// software type must be the hardware's long double result, zeros with their
// signs, and every conversion to double the hardware's store. Built only
// where long double is the x87 extended format.
#include "numerics/soft_extended.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the reference is the x87 extended format");

namespace torvex {
namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The bits of a value: the sign, and significand * 2^exponent with the
// significand's top bit set; a zero has significand and exponent 0.
struct Bits {
  bool negative = false;
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;

  bool operator==(const Bits&) const = default;
};

std::string Text(const Bits& bits) {
  char text[64];
  std::snprintf(text, sizeof text, "%c0x%016llx*2^%d",
                bits.negative ? '-' : '+',
                static_cast<unsigned long long>(bits.significand),
                static_cast<int>(bits.exponent));
  return text;
}

// The x87 format in memory: 8 bytes of significand (top bit explicit), then
// 15 bits of exponent biased by 16383 and the sign bit.
Bits BitsOf(long double x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, sizeof x);
  Bits bits;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  bits.negative = (signAndExponent & 0x8000) != 0;
  if (bits.significand != 0) {
    bits.exponent = (signAndExponent & 0x7fff) - 16383 - 63;
  }
  return bits;
}

// The zero's sign comes from the conversion to double, which is compared
// with the hardware's on its own.
Bits BitsOf(SoftExtended x) {
  const ExtendedParts parts = DecomposeExtended(x);
  if (parts.significand == 0) {
    return {std::signbit(static_cast<double>(x)), 0, 0};
  }
  return {parts.negative, parts.significand, parts.exponent};
}

// (-1)^negative * significand * 2^exponent written straight into the x87
// format; the value must be normal there.
long double NativeOf(const ExtendedParts& parts) {
  unsigned char bytes[sizeof(long double)] = {};
  std::uint16_t signAndExponent = parts.negative ? 0x8000 : 0;
  std::uint64_t significand = parts.significand;
  if (significand != 0) {
    const int shift = std::countl_zero(significand);
    significand <<= shift;
    signAndExponent |=
        static_cast<std::uint16_t>(parts.exponent + 63 - shift + 16383);
  }
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double x = 0.0L;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

// One operand in both types.
struct Value {
  long double native;
  SoftExtended soft;
};

Value ValueOf(const ExtendedParts& parts) {
  return {NativeOf(parts), ComposeExtended(parts)};
}

std::string Text(const Value& x) { return Text(BitsOf(x.native)); }

// What a result was computed from, put into words only for a report.
class Inputs {
 public:
  // Implicit, so that a call passes the text or the operands as they are.
  // NOLINTNEXTLINE(google-explicit-constructor)
  Inputs(const char* text) : text_(text) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  Inputs(std::string text) : text_(std::move(text)) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  Inputs(const Value& x) : x_(&x) {}
  Inputs(const Value& x, const Value& y) : x_(&x), y_(&y) {}

  std::string Describe() const {
    if (x_ == nullptr) return text_;
    return y_ == nullptr ? Text(*x_) : Text(*x_) + ", " + Text(*y_);
  }

 private:
  std::string text_;
  const Value* x_ = nullptr;
  const Value* y_ = nullptr;
};

// Counts the differences and reports the first few in full. A comparison
// that checked no result at all fails too: a loop that went wrong and
// compared nothing would otherwise pass.
class Differences {
 public:
  Differences() = default;
  Differences(const Differences&) = delete;
  Differences& operator=(const Differences&) = delete;
  ~Differences() {
    EXPECT_NE(0, checked_) << "no result was compared";
    EXPECT_EQ(0, count_) << count_ << " differences in " << checked_
                         << " results";
  }

  void Result(std::string_view what, const Inputs& operands,
              long double expected, SoftExtended actual) {
    ++checked_;
    const Bits want = BitsOf(expected);
    const Bits got = BitsOf(actual);
    if (want != got) {
      Report(what, operands, Text(want), Text(got));
    }
    // Every result is also stored, as the estimators store theirs.
    Double(what, operands, static_cast<double>(expected),
           static_cast<double>(actual));
  }

  void Double(std::string_view what, const Inputs& operands, double expected,
              double actual) {
    ++checked_;
    if (std::bit_cast<std::uint64_t>(expected) !=
        std::bit_cast<std::uint64_t>(actual)) {
      char want[32];
      char got[32];
      std::snprintf(want, sizeof want, "%a", expected);
      std::snprintf(got, sizeof got, "%a", actual);
      Report(std::string(what) + " to double", operands, want, got);
    }
  }

  void Truth(std::string_view what, const Inputs& operands, bool expected,
             bool actual) {
    ++checked_;
    if (expected != actual) {
      Report(what, operands, expected ? "true" : "false",
             actual ? "true" : "false");
    }
  }

 private:
  void Report(std::string_view what, const Inputs& operands,
              const std::string& want, const std::string& got) {
    if (++count_ <= 8) {
      ADD_FAILURE() << what << " of " << operands.Describe() << ": hardware "
                    << want << ", software " << got;
    }
  }

  std::int64_t count_ = 0;
  std::int64_t checked_ = 0;
};

void CompareSum(Differences& d, const Value& x, const Value& y) {
  const Inputs operands(x, y);
  d.Result("sum", operands, x.native + y.native, x.soft + y.soft);
  d.Result("difference", operands, x.native - y.native, x.soft - y.soft);
}

void CompareProduct(Differences& d, const Value& x, const Value& y) {
  d.Result("product", Inputs(x, y), x.native * y.native, x.soft * y.soft);
}

void CompareQuotient(Differences& d, const Value& x, const Value& y) {
  d.Result("quotient", Inputs(x, y), x.native / y.native, x.soft / y.soft);
}

// The root of |x|.
void CompareRoot(Differences& d, const Value& x) {
  const long double native = x.native < 0.0L ? -x.native : x.native;
  const SoftExtended soft = x.soft < 0.0 ? -x.soft : x.soft;
  d.Result("root", x, std::sqrt(native), Sqrt(soft));
}

void CompareOrder(Differences& d, const Value& x, const Value& y) {
  const Inputs operands(x, y);
  d.Truth("==", operands, x.native == y.native, x.soft == y.soft);
  d.Truth("!=", operands, x.native != y.native, x.soft != y.soft);
  d.Truth("<", operands, x.native < y.native, x.soft < y.soft);
  d.Truth("<=", operands, x.native <= y.native, x.soft <= y.soft);
  d.Truth(">", operands, x.native > y.native, x.soft > y.soft);
  d.Truth(">=", operands, x.native >= y.native, x.soft >= y.soft);
}

// Operands at random: significands uniform, or near a power of two, or with
// long runs of equal bits, where carries and borrows travel far.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Next() { return random_(); }

  // A value below 2^bits, at least 1.
  std::uint64_t Below(std::uint32_t bits) {
    const std::uint64_t x = bits >= 64 ? Next() : Next() >> (64 - bits);
    return x == 0 ? 1 : x;
  }

  std::int32_t Between(std::int32_t low, std::int32_t high) {
    return std::uniform_int_distribution<std::int32_t>(low, high)(random_);
  }

  std::uint64_t Significand() {
    switch (Next() % 6) {
      case 0:
        return kTopBit + Below(Between(1, 20));  // just above 2^63
      case 1:
        return ~Below(Between(1, 20));  // just below 2^64
      case 2: {
        // A run of ones between runs of zeros.
        const int from = Between(0, 62);
        const int to = Between(from, 63);
        return kTopBit | ((~std::uint64_t{0} >> (63 - to)) >> from << from);
      }
      default:
        return kTopBit | Next();
    }
  }

  // A value in [2^e, 2^(e+1)) for e from lowest to highest, of either sign.
  Value Normal(std::int32_t lowest, std::int32_t highest) {
    return ValueOf(
        {(Next() & 1) != 0, Significand(), Between(lowest, highest) - 63});
  }

 private:
  std::mt19937_64 random_;
};

// The comparer itself: a comparison of nothing fails, and so does one
// wrong result among right ones.
TEST(SoftExtendedTest, DifferencesFailsWhenNothingOrSomethingWrongWasCompared) {
  EXPECT_NONFATAL_FAILURE({ Differences d; }, "no result was compared");
  testing::TestPartResultArray failures;
  {
    const testing::ScopedFakeTestPartResultReporter intercept(
        testing::ScopedFakeTestPartResultReporter::
            INTERCEPT_ONLY_CURRENT_THREAD,
        &failures);
    Differences d;
    d.Truth("<", "1, 2", true, true);
    d.Double("store", "1", 1.0, 1.0 + 0x1p-52);
  }
  ASSERT_EQ(2, failures.size());
  EXPECT_NE(std::string::npos,
            std::string(failures.GetTestPartResult(0).message())
                .find("store to double of 1: hardware 0x1p+0, software "
                      "0x1.0000000000001p+0"));
  EXPECT_NE(std::string::npos,
            std::string(failures.GetTestPartResult(1).message())
                .find("1 differences in 2 results"));
  Differences d;
  const Value one = ValueOf({false, kTopBit, -63});
  d.Result("sum", Inputs(one, one), one.native + one.native,
           one.soft + one.soft);
}

// The exponents of the estimators' values: sums, squares up to 4e12, terms
// down to 1e-12, the small terms of the series of the sine.
constexpr std::int32_t kMethodsLowest = -70;
constexpr std::int32_t kMethodsHighest = 70;

TEST(SoftExtendedTest, RandomOperationsAtTheMethodsExponents) {
  Differences d;
  Operands operands(20240611);
  for (int k = 0; k < 400'000; ++k) {
    const Value x = operands.Normal(kMethodsLowest, kMethodsHighest);
    const Value y = operands.Normal(kMethodsLowest, kMethodsHighest);
    CompareSum(d, x, y);
    CompareProduct(d, x, y);
    CompareQuotient(d, x, y);
    CompareRoot(d, x);
    CompareOrder(d, x, y);
    d.Result("negation", x, -x.native, -x.soft);
  }
}

TEST(SoftExtendedTest, RandomOperationsOverTheWholeRange) {
  Differences d;
  Operands operands(77);
  for (int k = 0; k < 200'000; ++k) {
    // Sums and roots over nearly all of the range, products and quotients
    // where their results stay inside it.
    const Value x = operands.Normal(-1000, 1000);
    const Value y = operands.Normal(-1000, 1000);
    CompareSum(d, x, y);
    CompareRoot(d, x);
    CompareOrder(d, x, y);
    const Value u = operands.Normal(-500, 500);
    const Value v = operands.Normal(-500, 500);
    CompareProduct(d, u, v);
    CompareQuotient(d, u, v);
  }
  // The ends of the range themselves.
  const Value smallest = ValueOf({false, kTopBit, -1022 - 63});
  const Value largest = ValueOf({false, ~std::uint64_t{0}, 1023 - 63});
  CompareRoot(d, smallest);
  CompareRoot(d, largest);
  CompareSum(d, smallest, smallest);
  CompareSum(d, largest, ValueOf({true, kTopBit, 0}));
  CompareQuotient(d, smallest, ValueOf({false, kTopBit, -63}));
}

// Exact ties at the 64th bit: b = odd * 2^(e-64) next to a in [2^e, 2^(e+1))
// puts the sum exactly halfway between two neighbours (unless it leaves the
// binade). For products, an odd significand of w bits times one of 65 - w
// or 66 - w bits has 64 to 66 bits.
TEST(SoftExtendedTest, ExactTiesAtTheSixtyFourthBit) {
  Differences d;
  Operands operands(5);
  for (int k = 0; k < 200'000; ++k) {
    const std::int32_t e = operands.Between(kMethodsLowest, kMethodsHighest);
    const Value a = ValueOf({(k & 1) != 0, operands.Significand(), e - 63});
    const std::uint32_t width = operands.Between(1, 64);
    const std::uint64_t odd = (operands.Below(width) | 1) | std::uint64_t{1}
                                                                << (width - 1);
    const Value b = ValueOf({(k & 2) != 0, odd, e - 64});
    CompareSum(d, a, b);
    CompareSum(d, b, a);

    const std::uint32_t wa = operands.Between(2, 63);
    const std::uint32_t wb = 65 - wa + (k & 4 ? 1 : 0);
    if (wb > 64) continue;
    const std::uint64_t ma = (operands.Below(wa) | 1) | std::uint64_t{1}
                                                            << (wa - 1);
    const std::uint64_t mb = (operands.Below(wb) | 1) | std::uint64_t{1}
                                                            << (wb - 1);
    const Value x = ValueOf({(k & 8) != 0, ma, operands.Between(-40, 40)});
    const Value y = ValueOf({(k & 16) != 0, mb, operands.Between(-40, 40)});
    CompareProduct(d, x, y);
  }
}

// Results that round up out of their binade: all-ones significands plus a
// little; products just below a power of two; quotients of nearly equal
// significands; roots of significands just below 2^64.
TEST(SoftExtendedTest, RoundingUpIntoTheNextBinade) {
  Differences d;
  Operands operands(11);
  for (int k = 0; k < 200'000; ++k) {
    const std::int32_t e = operands.Between(-60, 60);
    const std::uint64_t ones = ~operands.Below(operands.Between(1, 12));
    const Value a = ValueOf({(k & 1) != 0, ones, e - 63});
    const Value b = ValueOf({(k & 1) != 0, operands.Significand(),
                             e - 63 - operands.Between(50, 68)});
    CompareSum(d, a, b);

    // floor((2^128 - 1) / a) and its neighbours: the product lies just
    // below 2^128 or just above.
    const std::uint64_t sa = operands.Significand();
    const auto fitting =
        static_cast<std::uint64_t>(~Uint128{0} / sa) - (operands.Next() % 4);
    if ((fitting & kTopBit) != 0) {
      CompareProduct(d, ValueOf({false, sa, e - 63}),
                     ValueOf({(k & 2) != 0, fitting, -e - 63}));
    }

    const std::uint64_t near = sa - (operands.Next() % 8);
    CompareQuotient(d, ValueOf({false, near, e - 63}),
                    ValueOf({(k & 2) != 0, sa, -e - 63}));
    CompareQuotient(d, ValueOf({false, sa, e - 63}),
                    ValueOf({(k & 2) != 0, near, -e - 63}));
    CompareRoot(d, ValueOf({false, ones, 2 * (e / 2) + (k & 1) - 63}));
  }
}

// Nearly equal magnitudes of opposite sign: the leading bits cancel, with
// the same exponent or across a power of two (2^e + little minus 2^e -
// little).
TEST(SoftExtendedTest, CancellationInSubtraction) {
  Differences d;
  Operands operands(13);
  for (int k = 0; k < 200'000; ++k) {
    const std::int32_t e = operands.Between(kMethodsLowest, kMethodsHighest);
    const std::uint64_t s = operands.Significand();
    const std::uint64_t delta = operands.Below(operands.Between(1, 40));
    const std::uint64_t t = (s - delta) | kTopBit;
    const bool negative = (k & 1) != 0;
    CompareSum(d, ValueOf({negative, s, e - 63}),
               ValueOf({!negative, t, e - 63}));
    CompareSum(d, ValueOf({negative, s, e - 63}),
               ValueOf({negative, t, e - 63}));
    const Value above = ValueOf({negative, kTopBit + delta, e - 63});
    const Value below = ValueOf({negative, ~operands.Below(40), e - 64});
    CompareSum(d, above, below);
    CompareSum(d, below, above);
  }
  // A value minus itself, and itself negated.
  const Value x = operands.Normal(-5, 5);
  CompareSum(d, x, x);
  CompareSum(d, x, {-x.native, -x.soft});
  // 2^63 - (2^63 - 1/2) leaves only the half below the last place.
  CompareSum(d, ValueOf({false, kTopBit, 0}),
             ValueOf({true, ~std::uint64_t{0}, -1}));
}

// Operands 60 to 130 places apart, where the smaller one lies partly or
// wholly below the larger's last place: its bits there decide the rounding,
// and far enough down only whether any is set. Significands at and next to
// powers of two, where a difference needs one more place at the bottom.
TEST(SoftExtendedTest, OperandsFarApart) {
  Differences d;
  Operands operands(41);
  const std::uint64_t larger[] = {kTopBit, kTopBit + 1, ~std::uint64_t{0},
                                  operands.Significand()};
  const std::uint64_t smaller[] = {kTopBit,           kTopBit + 1,
                                   kTopBit + 2,       3 * (kTopBit >> 1),
                                   ~std::uint64_t{0}, operands.Significand()};
  for (const std::uint64_t a : larger) {
    for (const std::uint64_t b : smaller) {
      for (std::int32_t gap = 60; gap <= 130; ++gap) {
        for (const bool negative : {false, true}) {
          CompareSum(d, ValueOf({false, a, 0}), ValueOf({negative, b, -gap}));
        }
      }
    }
  }
}

// Quotients whose true value lies within 2^-60 of an integer significand
// (n*2^s = Q*d + rho for a small rho, found with the inverse of d modulo
// 2^64), and exact ones: where the integer part of an estimate can be one
// off and the remainder must set it right.
TEST(SoftExtendedTest, QuotientsNextToExactOnes) {
  Differences d;
  Operands operands(17);
  for (int k = 0; k < 200'000; ++k) {
    const std::uint64_t divisor = operands.Significand() | 1;
    // Newton's iteration for the inverse modulo 2^64 of an odd number.
    std::uint64_t inverse = divisor;
    for (int step = 0; step < 6; ++step) inverse *= 2 - divisor * inverse;
    const auto rho = static_cast<std::int64_t>(operands.Next() % 7) - 3;
    const int shift = (k & 1) != 0 ? 63 : 64;
    const std::uint64_t mask = shift == 64 ? ~std::uint64_t{0} : (kTopBit - 1);
    // Q = -rho / d modulo 2^shift, with its top bit set.
    std::uint64_t q = (0 - static_cast<std::uint64_t>(rho) * inverse) & mask;
    if (shift == 63) q |= kTopBit;
    if ((q & kTopBit) == 0) continue;
    const Uint128 numerator =
        static_cast<Uint128>(q) * divisor + static_cast<Uint128>(rho);
    const Uint128 n = numerator >> shift;
    if (n >> 64 != 0 || (n & kTopBit) == 0) continue;
    const std::int32_t e = operands.Between(-30, 30);
    CompareQuotient(
        d, ValueOf({(k & 2) != 0, static_cast<std::uint64_t>(n), e - 63}),
        ValueOf({(k & 4) != 0, divisor, -e - 63}));
  }
  for (int k = 0; k < 200'000; ++k) {
    // q * d in 64 bits, divided by d and by q.
    const std::uint32_t wq = operands.Between(1, 63);
    const std::uint64_t q = operands.Below(wq) | std::uint64_t{1} << (wq - 1);
    const std::uint64_t dv = operands.Below(64 - wq) | std::uint64_t{1}
                                                           << (63 - wq);
    const Value product = ValueOf({false, q * dv, operands.Between(-20, 20)});
    CompareQuotient(d, product, ValueOf({(k & 1) != 0, dv, -3}));
    CompareQuotient(d, product, ValueOf({(k & 1) != 0, q, 5}));
  }
}

// Roots of exact squares and of their neighbours one unit of the last
// place away (where the root lies close to halfway), and of 1 + 2u*2^-63
// and 2 - 2u*2^-63, whose roots lie just below an integer significand.
TEST(SoftExtendedTest, RootsOfSquaresAndNearSquares) {
  Differences d;
  Operands operands(19);
  for (int k = 0; k < 200'000; ++k) {
    const std::uint32_t width = operands.Between(1, 32);
    const std::uint64_t root = operands.Below(width) | std::uint64_t{1}
                                                           << (width - 1);
    const std::uint64_t square = root * root;
    const std::int32_t e = 2 * operands.Between(-30, 30);
    const int shift = std::countl_zero(square);
    const std::uint64_t normal = square << shift;
    for (std::int64_t step = -1; step <= 1; ++step) {
      CompareRoot(d, ValueOf({false, normal + static_cast<std::uint64_t>(step),
                              e - shift}));
    }
    const std::uint64_t u = operands.Below(operands.Between(1, 24));
    const std::int32_t even = 2 * operands.Between(-30, 30);
    for (std::int64_t step = -1; step <= 1; ++step) {
      const auto offset = static_cast<std::uint64_t>(step);
      CompareRoot(d, ValueOf({false, kTopBit + 2 * u + offset, even - 63}));
      CompareRoot(d, ValueOf({false, 0 - 2 * u + offset, even + 1 - 63}));
    }
  }
}

// Stores that are ties at the 53rd bit. A value whose low 11 bits are
// 10000000000 is a tie of its own; sums near one round first to 64 bits,
// and that rounding decides whether the store sees the tie.
TEST(SoftExtendedTest, StoresThatAreTiesAfterTheRoundingToSixtyFourBits) {
  Differences d;
  Operands operands(23);
  constexpr std::uint64_t kLowEnds[] = {0x3ff, 0x400, 0x401, 0x7ff, 0x000};
  for (int k = 0; k < 200'000; ++k) {
    const std::uint64_t low = kLowEnds[operands.Next() % 5];
    const std::uint64_t high =
        (k & 8) != 0 ? ~std::uint64_t{0} : (operands.Next() | kTopBit);
    const std::uint64_t s = (high & ~std::uint64_t{0x7ff}) | low;
    const std::int32_t e = operands.Between(kMethodsLowest, kMethodsHighest);
    const bool negative = (k & 1) != 0;
    const Value a = ValueOf({negative, s, e - 63});
    d.Double("store", a, static_cast<double>(a.native),
             static_cast<double>(a.soft));
    // Half a unit in the 64th place, or a little more or less, either way.
    const std::uint64_t half =
        kTopBit | (operands.Next() >> operands.Between(1, 63));
    const Value b = ValueOf({(k & 2) != 0, half, e - 127 - (k & 4 ? 1 : 0)});
    CompareSum(d, a, b);
  }
  // 1 + 2^-53 + 2^-66 rounds to 1 + 2^-53 in 64 bits and then to 1.0, where
  // one rounding would give 1 + 2^-52.
  const Value one = ValueOf({false, 1, 0});
  const Value tail = ValueOf({false, (1u << 13) + 1, -66});
  CompareSum(d, one, tail);
  EXPECT_EQ(1.0, static_cast<double>(one.soft + tail.soft));
}

TEST(SoftExtendedTest, ConversionsFromIntegersAndFloats) {
  Differences d;
  const std::int32_t int32s[] = {
      0, 1, -1, 2, -7, 65'536, 1'000'000, 2147483647, -2147483647 - 1};
  for (const std::int32_t v : int32s) {
    d.Result("int32", std::to_string(v), static_cast<long double>(v),
             SoftExtended{v});
  }
  const std::int64_t int64s[] = {0,
                                 -1,
                                 (std::int64_t{1} << 53) + 1,
                                 -(std::int64_t{1} << 53) - 1,
                                 std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::min() + 1};
  for (const std::int64_t v : int64s) {
    d.Result("int64", std::to_string(v), static_cast<long double>(v),
             SoftExtended{v});
  }
  const std::uint64_t uint64s[] = {0, 1, kTopBit, ~std::uint64_t{0}};
  for (const std::uint64_t v : uint64s) {
    d.Result("uint64", std::to_string(v), static_cast<long double>(v),
             SoftExtended{v});
  }
  // Subnormal floats are normal doubles.
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f / 3.0f,
                          0x1p-15f * 12345.0f,
                          std::numeric_limits<float>::denorm_min(),
                          -std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max()};
  for (const float v : floats) {
    d.Result("float", std::to_string(v), static_cast<long double>(v),
             SoftExtended{v});
  }
  const double doubles[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            -1.0 - 0x1p-52,
                            std::numeric_limits<double>::min(),
                            -std::numeric_limits<double>::max()};
  for (const double v : doubles) {
    d.Result("double", std::to_string(v), static_cast<long double>(v),
             SoftExtended{v});
  }
  Operands operands(29);
  for (int k = 0; k < 100'000; ++k) {
    const std::uint64_t raw = operands.Next();
    const auto v32 = static_cast<std::int32_t>(raw >> operands.Between(32, 63));
    const auto v64 = static_cast<std::int64_t>(raw >> operands.Between(0, 63));
    d.Result("int32", std::to_string(v32), static_cast<long double>(v32),
             SoftExtended{v32});
    d.Result("int64", std::to_string(v64), static_cast<long double>(v64),
             SoftExtended{v64});
    const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(raw));
    if (std::isfinite(f)) {
      d.Result("float", std::to_string(f), static_cast<long double>(f),
               SoftExtended{f});
    }
    const auto x = std::bit_cast<double>(raw);
    if (std::isnormal(x)) {
      d.Result("double", std::to_string(x), static_cast<long double>(x),
               SoftExtended{x});
    }
  }
}

// Every sign combination of zeros in sums, products, quotients and roots,
// and the exact zero of x - x.
TEST(SoftExtendedTest, SignedZeros) {
  Differences d;
  const Value zeros[] = {ValueOf({false, 0, 0}), ValueOf({true, 0, 0})};
  const Value others[] = {ValueOf({false, 3, -1}), ValueOf({true, 3, -1})};
  for (const Value& z : zeros) {
    d.Result("negation", z, -z.native, -z.soft);
    CompareRoot(d, z);
    for (const Value& w : zeros) {
      CompareSum(d, z, w);
      CompareProduct(d, z, w);
      CompareOrder(d, z, w);
    }
    for (const Value& x : others) {
      CompareSum(d, z, x);
      CompareSum(d, x, z);
      CompareSum(d, x, x);
      CompareProduct(d, z, x);
      CompareProduct(d, x, z);
      CompareQuotient(d, z, x);
      CompareOrder(d, z, x);
    }
  }
  // A zero from a double of either sign keeps it.
  EXPECT_TRUE(std::signbit(static_cast<double>(SoftExtended{-0.0})));
  EXPECT_FALSE(std::signbit(static_cast<double>(SoftExtended{0.0})));
}

// Orders among values that are equal, one unit apart, of opposite signs or
// zero, drawn from a small pool so that equal pairs are common.
TEST(SoftExtendedTest, Comparisons) {
  Differences d;
  Operands operands(31);
  std::vector<Value> pool = {ValueOf({false, 0, 0}), ValueOf({true, 0, 0})};
  for (int k = 0; k < 12; ++k) {
    const std::uint64_t s = operands.Significand() | 1;
    const std::int32_t e = operands.Between(-3, 3);
    for (const bool negative : {false, true}) {
      pool.push_back(ValueOf({negative, s, e}));
      pool.push_back(ValueOf({negative, s - 1, e}));
      pool.push_back(ValueOf({negative, s, e + 1}));
    }
  }
  for (const Value& x : pool) {
    for (const Value& y : pool) CompareOrder(d, x, y);
  }
}

TEST(SoftExtendedTest, ComposeAndDecompose) {
  Differences d;
  Operands operands(37);
  for (int k = 0; k < 100'000; ++k) {
    // Any nonzero significand, normalised on the way in.
    const std::uint64_t s = operands.Next() >> operands.Between(0, 63) | 1;
    const ExtendedParts parts{(k & 1) != 0, s, operands.Between(-900, 900)};
    const Value value = ValueOf(parts);
    const SoftExtended x = ComposeExtended(parts);
    d.Result("compose", value, value.native, x);
    const ExtendedParts back = DecomposeExtended(x);
    d.Result("decompose", value, value.native, ComposeExtended(back));
    d.Truth("top bit", value, true, (back.significand & kTopBit) != 0);
  }
  // A zero decomposes to all zero parts, whatever its sign; composing a zero
  // significand keeps the sign.
  const ExtendedParts zero = DecomposeExtended(-SoftExtended{0.0});
  EXPECT_FALSE(zero.negative);
  EXPECT_EQ(0u, zero.significand);
  EXPECT_EQ(0, zero.exponent);
  d.Result("compose", "-0", -0.0L, ComposeExtended({true, 0, 12}));
}

// The estimators' loops on both types, each partial result stored to
// double as they store it: Euler's 1/(k*k), Gregory's alternating odd
// reciprocals and Brouncker's fraction, then the final roots and scalings.
TEST(SoftExtendedTest, TheEstimatorsChainsMatchTheHardware) {
  Differences d;
  double nativeEuler = 0.0;
  double softEuler = 0.0;
  double nativeGregory = 0.0;
  double softGregory = 0.0;
  for (std::int32_t k = 1; k <= 200'000; ++k) {
    const long double kn = k;
    const SoftExtended ks = k;
    nativeEuler = static_cast<double>(1.0L / (kn * kn) + nativeEuler);
    softEuler = static_cast<double>(1.0 / (ks * ks) + SoftExtended{softEuler});
    const double sign = (k & 1) != 0 ? 1.0 : -1.0;
    const double denominator = 2.0 * k - 1.0;
    nativeGregory = static_cast<double>(
        static_cast<long double>(sign) / denominator + nativeGregory);
    softGregory = static_cast<double>(SoftExtended{sign} / denominator +
                                      SoftExtended{softGregory});
  }
  d.Double("Euler sum", "200000 terms", nativeEuler, softEuler);
  d.Double("Gregory sum", "200000 terms", nativeGregory, softGregory);
  d.Double("Euler estimate", "200000 terms",
           static_cast<double>(std::sqrt(6.0L * nativeEuler)),
           static_cast<double>(Sqrt(6.0 * SoftExtended{softEuler})));
  double kn = 399'999.0;
  double fn =
      static_cast<double>(static_cast<long double>(kn) * kn / 2.0 + 2.0);
  double fs = static_cast<double>(SoftExtended{kn} * kn / 2.0 + 2.0);
  do {
    fn = static_cast<double>(static_cast<long double>(kn) * kn / fn + 2.0);
    fs = static_cast<double>(SoftExtended{kn} * kn / SoftExtended{fs} + 2.0);
    kn = static_cast<double>(static_cast<long double>(kn) - 2.0);
  } while (kn > 1.0);
  d.Double("Brouncker fraction", "200000 terms", fn, fs);
  d.Double("Brouncker estimate", "200000 terms",
           static_cast<double>(4.0L / (1.0L / fn + 1.0L)),
           static_cast<double>(4.0 / (1.0 / SoftExtended{fs} + 1.0)));
}

// The bounds of the exactness argument in soft_extended.h, checked where
// the estimates are worst: significands whose last 11 bits are all ones or
// all zeros (the truncation to 53 bits loses most or nothing), quotients and
// roots near 2^63 and 2^64 (the largest absolute errors) and at random.
// Each bound is tested on the header's own estimates against exact integer
// arithmetic.
class EstimateBoundsTest : public ::testing::Test {
 protected:
  static constexpr std::uint64_t kLow11 = 0x7ff;

  // A significand at one of the extremes, or at random.
  std::uint64_t Significand(int kind) {
    const std::uint64_t random = operands_.Next() | kTopBit;
    std::uint64_t high = random;
    switch (kind % 3) {
      case 0:
        high = kTopBit + (operands_.Next() >> 40);  // just above 2^63
        break;
      case 1:
        high = ~(operands_.Next() >> 40);  // just below 2^64
        break;
      default:
        break;
    }
    switch (kind / 3 % 3) {
      case 0:
        return high | kLow11;
      case 1:
        return high & ~kLow11;
      default:
        return high;
    }
  }

 private:
  Operands operands_{31};
};

TEST_F(EstimateBoundsTest, TheQuotientsStartAndCorrection) {
  using soft_extended_detail::QuotientOf;
  using soft_extended_detail::QuotientQuarter;
  using soft_extended_detail::ScaledRemainder;
  using soft_extended_detail::StartBelow;
  using soft_extended_detail::Wide;
  std::int64_t violations = 0;
  for (int k = 0; k < 900'000; ++k) {
    const std::uint64_t n = Significand(k % 9);
    const std::uint64_t d = Significand(k / 9 % 9);
    const Uint128 numerator = static_cast<Uint128>(n) << (n >= d ? 63 : 64);
    const double quarter = QuotientQuarter(n, d);
    // Claim 6: |quarter - w/4| < 1537, that is |4 d quarter - N| < 6148 d;
    // quarter >= 2^61 is an integer.
    const Uint128 scaled =
        static_cast<Uint128>(d) * static_cast<std::uint64_t>(quarter) * 4;
    const Uint128 off =
        scaled > numerator ? scaled - numerator : numerator - scaled;
    violations += off < static_cast<Uint128>(6148) * d ? 0 : 1;
    // 2^14 < w - q < 2^16.
    const std::uint64_t q =
        StartBelow(quarter, soft_extended_detail::kQuotientMargin);
    const Uint128 remainder = numerator - static_cast<Uint128>(q) * d;
    violations += remainder > (static_cast<Uint128>(d) << 14) &&
                          remainder < (static_cast<Uint128>(d) << 16)
                      ? 0
                      : 1;
    // Claim 7: |e - R/d| < 2^-33 for the estimate e in [2^14, 2^16), whose
    // multiples of 2^-38 are integers: |e 2^38 d - R 2^38| < 2^5 d.
    const double e = QuotientOf(d).Steps(
        ScaledRemainder(Wide{static_cast<std::uint64_t>(remainder >> 64),
                             static_cast<std::uint64_t>(remainder)}),
        q);
    const Uint128 units = static_cast<Uint128>(std::ldexp(e, 38)) * d;
    const Uint128 exact = remainder << 38;
    const Uint128 miss = units > exact ? units - exact : exact - units;
    violations += miss < (static_cast<Uint128>(d) << 5) ? 0 : 1;
  }
  EXPECT_EQ(0, violations);
}

// floor(sqrt(m)) for m < 2^128, exactly.
std::uint64_t FloorRoot(Uint128 m) {
  auto r = static_cast<std::uint64_t>(
      std::sqrt(static_cast<long double>(m)));  // within a few units
  while (static_cast<Uint128>(r) * r > m) --r;
  while (r != ~std::uint64_t{0} && static_cast<Uint128>(r + 1) * (r + 1) <= m) {
    ++r;
  }
  return r;
}

TEST_F(EstimateBoundsTest, TheRootsStartAndNewtonStep) {
  using soft_extended_detail::RootOf;
  using soft_extended_detail::RootQuarter;
  using soft_extended_detail::ScaledRemainder;
  using soft_extended_detail::StartBelow;
  using soft_extended_detail::Wide;
  std::int64_t violations = 0;
  for (int k = 0; k < 900'000; ++k) {
    const std::uint64_t s = Significand(k % 9);
    const bool odd = (k / 9 & 1) != 0;
    const Uint128 m = static_cast<Uint128>(s) << (odd ? 64 : 63);
    const std::uint64_t q =
        StartBelow(RootQuarter(s, odd), soft_extended_detail::kRootMargin);
    // Claim 9: t = w - q in (3 * 2^12, 5 * 2^12 + 4); R = M - q^2 is
    // t (2q + t), which grows with t.
    const Uint128 remainder = m - static_cast<Uint128>(q) * q;
    constexpr std::uint64_t kLeast = 3 << 12;
    constexpr std::uint64_t kMost = (5 << 12) + 4;
    const Uint128 twice = static_cast<Uint128>(q) * 2;
    violations += remainder > kLeast * (twice + kLeast) &&
                          remainder < kMost * (twice + kMost)
                      ? 0
                      : 1;
    // Claim 10: t <= e < t + 2^-33. t = R / (2q + t), in long double from
    // a first t: off by less than 2^-48 (four roundings of 2^-64, t < 2^15).
    const double e = RootOf::Steps(
        ScaledRemainder(Wide{static_cast<std::uint64_t>(remainder >> 64),
                             static_cast<std::uint64_t>(remainder)}),
        q);
    const auto r = static_cast<long double>(remainder);
    const long double first = r / (2.0L * q);
    const long double t = r / (2.0L * q + first);
    violations += e - t > 0x1p-48L && e - t < 0x1p-33L ? 0 : 1;
    // Claim 11 and the whole root: floor(w) rounded up when R > floor(w).
    const std::uint64_t floor = FloorRoot(m);
    const std::uint64_t rounded =
        floor + (m - static_cast<Uint128>(floor) * floor > floor ? 1 : 0);
    const ExtendedParts root =
        DecomposeExtended(Sqrt(ComposeExtended({false, s, odd ? 0 : 1})));
    violations += root.significand == rounded ? 0 : 1;
  }
  EXPECT_EQ(0, violations);
}

// Claim 5: ScaledTop53 puts Top53(x) * 2^scale together from its bits.
TEST(SoftExtendedTest, ScaledTop53IsTheTruncationTimesThePowerOfTwo) {
  for (const std::uint64_t x :
       {kTopBit, kTopBit | 0x7ff, kTopBit + 0x800, ~std::uint64_t{0},
        ~std::uint64_t{0x7ff}, 0xb504f333f9de6484}) {
    for (const std::uint64_t scale : {0u, 1u, 61u, 62u}) {
      EXPECT_EQ(
          std::ldexp(static_cast<double>(x >> 11), static_cast<int>(scale)),
          soft_extended_detail::ScaledTop53(x, scale))
          << std::hex << x << " scaled by 2^" << std::dec << scale;
    }
  }
}

// The operations work in constant expressions too (the root aside).
static_assert(SoftExtended{3} * 0.5 == SoftExtended{1.5});
static_assert(static_cast<double>(SoftExtended{1.0} / 3) == 1.0 / 3.0);
static_assert(SoftExtended{-2} < SoftExtended{0.0f});

// Values outside the supported range stop the program where checks are on.
TEST(SoftExtendedDeathTest, ValuesOutsideTheRangeAbort) {
  if (!soft_extended_detail::kChecked) {
    GTEST_SKIP() << "built with NDEBUG and without TORVEX_EXTENDED_CHECKS";
  }
  const SoftExtended big = 0x1p1000;
  const SoftExtended small = 0x1p-1000;
  volatile double sink = 0.0;
  EXPECT_DEATH(sink = static_cast<double>(big * big), "outside");
  EXPECT_DEATH(sink = static_cast<double>(small / big), "outside");
  EXPECT_DEATH(sink = static_cast<double>(big / 0.0), "division by zero");
  EXPECT_DEATH(sink = static_cast<double>(Sqrt(-small)), "negative");
  EXPECT_DEATH(sink = static_cast<double>(SoftExtended{0x1p-1074}),
               "subnormal");
  EXPECT_DEATH(sink = static_cast<double>(
                   SoftExtended{std::numeric_limits<double>::infinity()}),
               "infinite or NaN");
  EXPECT_DEATH(sink = static_cast<double>(ComposeExtended({false, 1, 1024})),
               "outside");
  static_cast<void>(sink);
}

}  // namespace
}  // namespace torvex

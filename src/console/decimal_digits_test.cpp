#include "console/decimal_digits.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>

namespace torvex {
namespace {

// d.ddddddddddddddde+XX, the exponent in two digits at least, as
// std::to_chars writes it.
std::string Scientific(const SignificantDigits& s) {
  std::string text;
  text += static_cast<char>('0' + s.digits[0]);
  text += '.';
  for (std::size_t i = 1; i < s.digits.size(); ++i) {
    text += static_cast<char>('0' + s.digits[i]);
  }
  text += s.exponent < 0 ? "e-" : "e+";
  const int magnitude = s.exponent < 0 ? -s.exponent : s.exponent;
  if (magnitude < 10) text += '0';
  text += std::to_string(magnitude);
  return text;
}

std::string Digits(double value) {
  return Scientific(RoundToSignificant(value));
}

// The standard library's conversion, a separate implementation of the same
// rounding.
std::string LibraryDigits(double value) {
  std::array<char, 32> text{};
  const std::to_chars_result result =
      std::to_chars(text.data(), text.data() + text.size(), value,
                    std::chars_format::scientific, kSignificantDigits - 1);
  return std::string(text.data(), result.ptr);
}

// splitmix64: a fixed stream of 64-bit patterns.
class Patterns {
 public:
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
    z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
    return z ^ (z >> 31);
  }

 private:
  std::uint64_t state_ = 0;
};

// The examples of the header and the ends of the range. The exact decimal
// expansions in the comments were worked out in exact rational arithmetic.
TEST(DecimalDigitsTest, Examples) {
  struct Case {
    const char* what;
    double value;
    const char* digits;
  } const cases[] = {
      // 0.1000000000000000055511151231257827...
      {"0.1", 0.1, "1.000000000000000e-01"},
      // 5.9604644775390625e-8: a tie, to the even 2.
      {"2^-24", 0x1p-24, "5.960464477539062e-08"},
      // 1.1920928955078125e-7: a tie, to the even 2.
      {"2^-23", 0x1p-23, "1.192092895507812e-07"},
      // 1.0000457763671875: a tie, the odd 7 goes up to 8.
      {"1 + 3 * 2^-16", 1.0 + 3 * 0x1p-16, "1.000045776367188e+00"},
      // 999999999999999983222784: the carry makes a new first digit.
      {"the double 1e24", 0x1.a784379d99db4p+79, "1.000000000000000e+24"},
      // 9.99999999999999996282...e-306: the same below 1.
      {"the double 1e-305", 0x1.c16c5c5253575p-1014, "1.000000000000000e-305"},
      // 99999999999999991611392: no carry.
      {"the double 1e23", 0x1.52d02c7e14af6p+76, "9.999999999999999e+22"},
      {"2^53", 0x1p53, "9.007199254740992e+15"},
      {"1", 1.0, "1.000000000000000e+00"},
      {"pi", 0x1.921fb54442d18p+1, "3.141592653589793e+00"},
      // 1.79769313486231570814...e308
      {"the largest double", 0x1.fffffffffffffp+1023, "1.797693134862316e+308"},
      // 2.22507385850720138309...e-308
      {"the smallest normal", 0x1p-1022, "2.225073858507201e-308"},
      // 2.22507385850720088902...e-308
      {"the largest subnormal", 0x0.fffffffffffffp-1022,
       "2.225073858507201e-308"},
      // 4.94065645841246544176...e-324
      {"the smallest subnormal", 0x0.0000000000001p-1022,
       "4.940656458412465e-324"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.digits, Digits(c.value));
  }
}

TEST(DecimalDigitsTest, ZeroIsAllZeros) {
  const SignificantDigits zero = RoundToSignificant(0.0);
  EXPECT_EQ(SignificantDigits{}.digits, zero.digits);
  EXPECT_EQ(0, zero.exponent);
}

// Every binary exponent, each with the smallest, the largest and some other
// significands, and random doubles of every size.
TEST(DecimalDigitsTest, AgreesWithTheLibraryOverTheRange) {
  Patterns patterns;
  constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t biased = 0; biased <= 2046; ++biased) {
    const std::uint64_t fractions[] = {
        0,
        1,
        kFraction,
        kFraction - 1,
        std::uint64_t{1} << 51,
        patterns.Next() & kFraction,
        patterns.Next() & kFraction,
        patterns.Next() & kFraction,
        patterns.Next() & kFraction,
    };
    for (const std::uint64_t fraction : fractions) {
      if (biased == 0 && fraction == 0) continue;
      const auto value = std::bit_cast<double>(biased << 52 | fraction);
      ASSERT_EQ(LibraryDigits(value), Digits(value)) << std::hexfloat << value;
    }
  }
  for (int i = 0; i < 100'000; ++i) {
    const std::uint64_t bits = patterns.Next() >> 1;  // positive
    if (bits >> 52 == 2047) continue;                 // not finite
    const auto value = std::bit_cast<double>(bits);
    ASSERT_EQ(LibraryDigits(value), Digits(value)) << std::hexfloat << value;
  }
}

// m * 2^-q with m odd has the decimal expansion m * 5^q * 10^-q, which ends
// in 5; where m * 5^q has 17 digits, the 16 are a tie. Random m of the
// right size for each q, odd and even 16th digits alike.
TEST(DecimalDigitsTest, AgreesWithTheLibraryOnTies) {
  constexpr std::uint64_t kLow = 10'000'000'000'000'000;  // 10^16
  constexpr std::uint64_t kHigh = 10 * kLow;
  Patterns patterns;
  std::uint64_t five = 1;
  int ties = 0;
  for (int q = 1; q <= 24; ++q) {
    five *= 5;
    // m in [10^16 / 5^q, 10^17 / 5^q), below 2^53.
    const std::uint64_t low = (kLow + five - 1) / five;
    std::uint64_t high = kHigh / five;
    if (high > std::uint64_t{1} << 53) high = std::uint64_t{1} << 53;
    if (high <= low) continue;
    for (int i = 0; i < 200; ++i) {
      const std::uint64_t m = (low + patterns.Next() % (high - low)) | 1;
      if (m * five >= kHigh) continue;
      const double value =
          static_cast<double>(m) / static_cast<double>(std::uint64_t{1} << q);
      SCOPED_TRACE(testing::Message() << m << " * 2^-" << q);
      ASSERT_EQ(LibraryDigits(value), Digits(value));
      ++ties;
    }
  }
  EXPECT_GT(ties, 4000);
}

}  // namespace
}  // namespace torvex

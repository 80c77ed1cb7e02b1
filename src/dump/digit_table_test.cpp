#include "dump/digit_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace torvex {
namespace {

// Non-negative fixed point in base 10^9: limb 0 is the integer part, then
// nine decimals per limb. 10,000 decimals fill 1112 limbs; two more are
// guard limbs.
constexpr std::uint64_t kBase = 1000000000;
constexpr std::size_t kDigitLimbs = 1112;
constexpr std::size_t kLimbCount = 1 + kDigitLimbs + 2;
using Fixed = std::vector<std::uint64_t>;

void Divide(Fixed& a, std::uint64_t divisor) {
  std::uint64_t rest = 0;
  for (std::uint64_t& limb : a) {
    const std::uint64_t current = rest * kBase + limb;
    limb = current / divisor;
    rest = current % divisor;
  }
}

void Multiply(Fixed& a, std::uint64_t factor) {
  std::uint64_t carry = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t current = a[i] * factor + carry;
    a[i] = current % kBase;
    carry = current / kBase;
  }
}

void Add(Fixed& a, const Fixed& b) {
  std::uint64_t carry = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t current = a[i] + b[i] + carry;
    a[i] = current % kBase;
    carry = current / kBase;
  }
}

// a must not be below b.
void Subtract(Fixed& a, const Fixed& b) {
  std::uint64_t borrow = 0;
  for (std::size_t i = a.size(); i-- > 0;) {
    const std::uint64_t taken = b[i] + borrow;
    borrow = a[i] < taken ? 1 : 0;
    a[i] = a[i] + borrow * kBase - taken;
  }
}

bool IsZero(const Fixed& a) {
  for (const std::uint64_t limb : a) {
    if (limb != 0) return false;
  }
  return true;
}

// factor * arctan(1/x), each term truncated to the last limb.
Fixed ArctanInverse(std::uint64_t x, std::uint64_t factor) {
  Fixed power(kLimbCount, 0);
  power[0] = 1;
  Divide(power, x);
  Fixed sum = power;
  for (std::uint64_t n = 1;; ++n) {
    Divide(power, x * x);
    if (IsZero(power)) break;
    Fixed term = power;
    Divide(term, 2 * n + 1);
    if (n % 2 == 1) {
      Subtract(sum, term);
    } else {
      Add(sum, term);
    }
  }
  Multiply(sum, factor);
  return sum;
}

// The first 10,000 decimals of pi from pi/4 = 12 arctan(1/18) +
// 8 arctan(1/57) - 5 arctan(1/239). The table was made with another formula,
// so a slip in either is not repeated by the other.
std::string PiDecimals() {
  Fixed pi = ArctanInverse(18, 48);
  Add(pi, ArctanInverse(57, 32));
  Subtract(pi, ArctanInverse(239, 20));
  EXPECT_EQ(3u, pi[0]);
  // About 9000 terms, each truncated by under one unit of the last limb and
  // scaled by at most 48: the error is below one unit of the first guard
  // limb, so the digits above it are exact unless it is 0 or all nines.
  const std::uint64_t guard = pi[1 + kDigitLimbs];
  EXPECT_NE(0u, guard);
  EXPECT_NE(kBase - 1, guard);

  std::string digits;
  for (std::size_t i = 1; i <= kDigitLimbs; ++i) {
    const std::string limb = std::to_string(pi[i]);
    digits.append(9 - limb.size(), '0');
    digits.append(limb);
  }
  digits.resize(static_cast<std::size_t>(kDigitCount));
  return digits;
}

TEST(DigitTableTest, HoldsTheDecimalsOfPi) {
  const std::string digits = PiDecimals();
  for (std::int32_t k = 1; k <= kDigitGroupCount; ++k) {
    const auto start = static_cast<std::size_t>(k - 1) * kGroupLength;
    EXPECT_EQ(digits.substr(start, kGroupLength), DigitGroup(k))
        << "group " << k;
  }
}

TEST(DigitTableTest, CheckGroups) {
  EXPECT_EQ("1415926535", DigitGroup(1));
  EXPECT_EQ("8979323846", DigitGroup(2));
  EXPECT_EQ("5256375678", DigitGroup(1000));
}

TEST(DigitTableTest, NoGroupOutsideOneToThousand) {
  EXPECT_EQ("", DigitGroup(0));
  EXPECT_EQ("", DigitGroup(-1));
  EXPECT_EQ("", DigitGroup(1001));
  EXPECT_EQ("", DigitGroup(-2147483647 - 1));
}

}  // namespace
}  // namespace torvex

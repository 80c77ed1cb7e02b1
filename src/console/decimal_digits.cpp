#include "console/decimal_digits.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace torvex {
namespace {

// A natural number in 32-bit limbs, the least significant first. The
// largest that the rounding makes is a significand below 2^53 times 5^341
// (for the smallest doubles), below 2^846.
class Natural {
 public:
  explicit Natural(std::uint64_t value)
      : limbs_{{static_cast<std::uint32_t>(value),
                static_cast<std::uint32_t>(value >> 32)}},
        size_(2) {
    Trim();
  }

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < size_; ++i) {
      carry += std::uint64_t{Limb(i)} * factor;
      Limb(i) = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) Append(static_cast<std::uint32_t>(carry));
  }

  // Divides by `divisor`, rounding down; returns whether it left a remainder.
  bool DivideBy(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = size_ - 1; i >= 0; --i) {
      remainder = remainder << 32 | Limb(i);
      Limb(i) = static_cast<std::uint32_t>(remainder / divisor);
      remainder %= divisor;
    }
    Trim();
    return remainder != 0;
  }

  void ShiftLeft(int bits) {
    if (size_ == 0) return;
    const int words = bits / 32;
    const int rest = bits % 32;
    const std::uint32_t carry = rest != 0 ? Limb(size_ - 1) >> (32 - rest) : 0;
    for (int i = size_ - 1; i >= 0; --i) {
      std::uint32_t limb = Limb(i) << rest;
      if (rest != 0 && i > 0) limb |= Limb(i - 1) >> (32 - rest);
      assert(i + words < kLimbs);
      Limb(i + words) = limb;
    }
    for (int i = 0; i < words; ++i) Limb(i) = 0;
    size_ += words;
    if (carry != 0) Append(carry);
  }

  // Divides by 2^bits, rounding down; returns whether a bit that was not 0
  // was dropped.
  bool ShiftRight(int bits) {
    const int words = bits / 32;
    const int rest = bits % 32;
    if (words >= size_) {
      const bool dropped = size_ != 0;
      size_ = 0;
      return dropped;
    }
    bool dropped = false;
    for (int i = 0; i < words; ++i) dropped = dropped || Limb(i) != 0;
    dropped = dropped || (Limb(words) & ((std::uint32_t{1} << rest) - 1)) != 0;
    for (int i = words; i < size_; ++i) {
      std::uint32_t limb = Limb(i) >> rest;
      if (rest != 0 && i + 1 < size_) limb |= Limb(i + 1) << (32 - rest);
      Limb(i - words) = limb;
    }
    size_ -= words;
    Trim();
    return dropped;
  }

  // The number, which must be below 2^64.
  std::uint64_t Value() const {
    assert(size_ <= 2);
    return (size_ > 1 ? std::uint64_t{limbs_[1]} << 32 : 0) |
           (size_ > 0 ? limbs_[0] : 0);
  }

 private:
  static constexpr int kLimbs = 28;

  std::uint32_t& Limb(int i) { return limbs_[static_cast<std::size_t>(i)]; }
  void Append(std::uint32_t limb) {
    assert(size_ < kLimbs);
    Limb(size_++) = limb;
  }
  void Trim() {
    while (size_ > 0 && Limb(size_ - 1) == 0) --size_;
  }

  std::array<std::uint32_t, kLimbs> limbs_{};
  int size_;
};

// 5^13, the largest power of five below 2^32, and the smaller ones.
constexpr int kFivesPerLimb = 13;
constexpr std::array<std::uint32_t, kFivesPerLimb + 1> kPowersOfFive = [] {
  std::array<std::uint32_t, kFivesPerLimb + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 5;
  return powers;
}();

void MultiplyByPowerOfFive(Natural& n, int power) {
  for (; power >= kFivesPerLimb; power -= kFivesPerLimb) {
    n.MultiplyBy(kPowersOfFive[kFivesPerLimb]);
  }
  if (power > 0) n.MultiplyBy(kPowersOfFive[static_cast<std::size_t>(power)]);
}

// Divides by 5^power, rounding down; returns whether it left a remainder.
bool DivideByPowerOfFive(Natural& n, int power) {
  bool remainder = false;
  for (; power >= kFivesPerLimb; power -= kFivesPerLimb) {
    remainder = n.DivideBy(kPowersOfFive[kFivesPerLimb]) || remainder;
  }
  if (power > 0) {
    remainder =
        n.DivideBy(kPowersOfFive[static_cast<std::size_t>(power)]) || remainder;
  }
  return remainder;
}

// floor(significand * 2^binary * 10^decimal), and whether the floor dropped
// a part that was not 0.
struct Scaled {
  std::uint64_t value = 0;
  bool inexact = false;
};

Scaled Scale(std::uint64_t significand, int binary, int decimal) {
  // 10^decimal = 2^decimal * 5^decimal: the fives multiply or divide, the
  // twos join the binary exponent.
  Natural n(significand);
  if (decimal > 0) MultiplyByPowerOfFive(n, decimal);
  const int shift = binary + decimal;
  Scaled scaled;
  if (shift >= 0) {
    n.ShiftLeft(shift);
  } else {
    scaled.inexact = n.ShiftRight(-shift);
  }
  if (decimal < 0) {
    scaled.inexact = DivideByPowerOfFive(n, -decimal) || scaled.inexact;
  }
  scaled.value = n.Value();
  return scaled;
}

constexpr std::uint64_t kTenTo16 = 10'000'000'000'000'000;
constexpr std::uint64_t kTenTo17 = 10 * kTenTo16;

}  // namespace

SignificantDigits RoundToSignificant(double magnitude) {
  assert(magnitude >= 0.0 && magnitude <= 0x1.fffffffffffffp+1023);
  SignificantDigits result;
  if (magnitude == 0.0) return result;

  // magnitude = significand * 2^binary.
  const auto bits = std::bit_cast<std::uint64_t>(magnitude);
  const auto biased = static_cast<int>(bits >> 52);
  std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1);
  int binary = -1074;
  if (biased != 0) {
    significand |= std::uint64_t{1} << 52;
    binary = biased - 1075;
  }

  // 2^top <= magnitude < 2^(top + 1), so the decimal exponent of the first
  // digit is floor(top * log10(2)) or one more. 78913 / 2^18 gives that
  // floor exactly for every top of a double (-1074 to 1023).
  const int top = binary + static_cast<int>(std::bit_width(significand)) - 1;
  int exponent = (top * 78913) >> 18;

  // 17 or 18 digits: the 16, the rounding digit, and perhaps one more.
  Scaled scaled = Scale(significand, binary, kSignificantDigits - exponent);
  assert(scaled.value >= kTenTo16);
  if (scaled.value >= kTenTo17) {
    scaled.inexact = scaled.inexact || scaled.value % 10 != 0;
    scaled.value /= 10;
    ++exponent;
  }

  // Ties to even: the rounding digit is 5 with nothing after it.
  const auto rounding = static_cast<int>(scaled.value % 10);
  std::uint64_t digits = scaled.value / 10;
  if (rounding > 5 || (rounding == 5 && (scaled.inexact || digits % 2 != 0))) {
    ++digits;
  }
  if (digits == kTenTo16) {
    digits /= 10;
    ++exponent;
  }

  for (int i = kSignificantDigits - 1; i >= 0; --i) {
    result.digits[static_cast<std::size_t>(i)] = static_cast<char>(digits % 10);
    digits /= 10;
  }
  result.exponent = exponent;
  return result;
}

}  // namespace torvex

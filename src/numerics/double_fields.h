// The fields of an IEEE double (binary64), decoded in one place for the
// software extended type's conversion (numerics/soft_extended.h) and the
// argument reduction of the sine and tangent (numerics/trig_levels.h).
#ifndef TORVEX_NUMERICS_DOUBLE_FIELDS_H_
#define TORVEX_NUMERICS_DOUBLE_FIELDS_H_

#include <cstdint>

namespace torvex {

// The format: a sign bit, 11 bits of exponent biased by 1023, 52 bits of
// fraction. The biased exponent 0 marks zero and the subnormals, 0x7ff the
// infinities and NaNs.
inline constexpr std::int32_t kDoubleExponentBias = 1023;
inline constexpr std::int32_t kDoubleFractionBits = 52;
inline constexpr std::int32_t kDoubleBiasedMax = 0x7ff;

// A finite double is exactly (-1)^negative * significand * 2^exponent: the
// fraction with the hidden bit 2^52 of a normal value, and the biased
// exponent less the bias and the 52 fraction bits (1075), where zero and
// the subnormals count as biased exponent 1.
struct DoubleFields {
  bool negative = false;
  std::int32_t biased = 0;
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
};

constexpr DoubleFields DecodeDouble(std::uint64_t bits) {
  constexpr std::uint64_t kHidden = std::uint64_t{1} << kDoubleFractionBits;
  const auto biased =
      static_cast<std::int32_t>(bits >> kDoubleFractionBits & 0x7ff);
  const std::uint64_t fraction = bits & (kHidden - 1);
  return {
      (bits >> 63) != 0, biased, fraction | (biased != 0 ? kHidden : 0),
      (biased != 0 ? biased : 1) - kDoubleExponentBias - kDoubleFractionBits};
}

}  // namespace torvex

#endif  // TORVEX_NUMERICS_DOUBLE_FIELDS_H_

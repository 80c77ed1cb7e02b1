// The first 10,000 decimals of pi as constant text, in groups of ten.
#ifndef TORVEX_DUMP_DIGIT_TABLE_H_
#define TORVEX_DUMP_DIGIT_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace torvex {

inline constexpr std::int32_t kDigitGroupCount = 1000;
inline constexpr std::int32_t kGroupLength = 10;
inline constexpr std::int32_t kDigitCount = kDigitGroupCount * kGroupLength;

// Entry k-1 is group k: the characters of decimal places 10k-9 to 10k after
// the point. Group 1 is "1415926535", group 1000 is "5256375678".
extern const std::array<std::string_view, kDigitGroupCount> kDigitTable;

// Group k (1 to 1000), or an empty text for any other k.
inline std::string_view DigitGroup(std::int32_t k) {
  if (k < 1 || k > kDigitGroupCount) return {};
  return kDigitTable[static_cast<std::size_t>(k - 1)];
}

}  // namespace torvex

#endif  // TORVEX_DUMP_DIGIT_TABLE_H_

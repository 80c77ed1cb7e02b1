// The names of the eight menu choices and how much of each is printed.
#ifndef TORVEX_MENU_METHOD_NAMES_H_
#define TORVEX_MENU_METHOD_NAMES_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace torvex {

// Menu choices, the values of MethodId.
inline constexpr std::int32_t kEulerSeries = 1;
inline constexpr std::int32_t kArctanIdentity = 2;
inline constexpr std::int32_t kJapaneseMethod = 3;
inline constexpr std::int32_t kGregorySeries = 4;
inline constexpr std::int32_t kPolygons = 5;
inline constexpr std::int32_t kMonteCarlo = 6;
inline constexpr std::int32_t kBrouncker = 7;
inline constexpr std::int32_t kDigitDump = 8;
inline constexpr std::int32_t kMethodCount = 8;

inline constexpr std::size_t kNameLength = 30;

// Entry k-1 names method k; each is exactly 30 characters, blank-padded.
inline constexpr std::array<std::string_view, kMethodCount> MethodNames = {
    "EULERS METHOD                 ",  //
    "ARCTAN METHOD                 ",  //
    "JAPANESE METHOD               ",  //
    "GREGORY METHOD                ",  //
    "INSCRIBED/CIRCUMSCRIBED METHOD",  //
    "MONTE CARLO METHOD            ",  //
    "BROUNCKER METHOD              ",  //
    "DUMP PI                       ",
};

consteval bool AllNamesHaveFullLength() {
  for (const std::string_view name : MethodNames) {
    if (name.size() != kNameLength) return false;
  }
  return true;
}
static_assert(AllNamesHaveFullLength(), "method names have 30 characters");

// Position of the last non-blank character; 30 for a name of blanks only,
// so a printed name is never empty.
consteval std::array<std::int32_t, kMethodCount> TrimmedLengths() {
  std::array<std::int32_t, kMethodCount> lengths{};
  for (std::size_t k = 0; k < MethodNames.size(); ++k) {
    const std::string_view name = MethodNames[k];
    const std::size_t last = name.find_last_not_of(' ');
    lengths[k] = static_cast<std::int32_t>(
        last == std::string_view::npos ? kNameLength : last + 1);
  }
  return lengths;
}

// Entry k-1 is the printed length of the name of method k.
inline constexpr std::array<std::int32_t, kMethodCount> trimmedLength =
    TrimmedLengths();

// The 30-character name of `methodId`, or an empty text outside 1 to 8.
constexpr std::string_view MethodName(std::int32_t methodId) {
  if (methodId < 1 || methodId > kMethodCount) return {};
  return MethodNames[static_cast<std::size_t>(methodId - 1)];
}

// The name of `methodId` cut to its trimmed length.
constexpr std::string_view TrimmedName(std::int32_t methodId) {
  if (methodId < 1 || methodId > kMethodCount) return {};
  const auto k = static_cast<std::size_t>(methodId - 1);
  return MethodNames[k].substr(0, static_cast<std::size_t>(trimmedLength[k]));
}

}  // namespace torvex

#endif  // TORVEX_MENU_METHOD_NAMES_H_

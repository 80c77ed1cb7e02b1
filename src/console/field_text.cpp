#include "console/field_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace torvex {
namespace {

constexpr int kSignificantDigits = 16;

void AppendField(std::string& out, std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) {
    out.append(w, '*');
    return;
  }
  out.append(w - text.size(), ' ');
  out.append(text);
}

}  // namespace

void AppendInteger(std::string& out, std::int32_t value, int width) {
  // <sign><digits>; the magnitude is taken in 64 bits so INT32_MIN is safe.
  std::array<char, 12> text{};
  std::size_t pos = text.size();
  std::int64_t magnitude = value;
  if (magnitude < 0) magnitude = -magnitude;
  do {
    text[--pos] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text[--pos] = '-';
  AppendField(out, std::string_view(text.data() + pos, text.size() - pos),
              width);
}

void AppendText(std::string& out, std::string_view text, int width) {
  if (width == 0) {
    out.append(text);
    return;
  }
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) {
    out.append(text.substr(0, w));
  } else {
    out.append(w - text.size(), ' ');
    out.append(text);
  }
}

void AppendFixed(std::string& out, double value, int width, int decimals) {
  if (!std::isfinite(value)) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);

  // The 16 significant digits and the decimal exponent of the first one.
  // std::to_chars gives the digits of the exact binary value, rounded to
  // nearest with ties to even, in any locale and without the C library.
  std::array<char, kSignificantDigits> significant{};
  significant.fill('0');
  int exponent = 0;
  if (magnitude != 0.0) {
    std::array<char, 32> scientific{};  // d.ddddddddddddddde+dd, e-ddd
    const std::to_chars_result result = std::to_chars(
        scientific.data(), scientific.data() + scientific.size(), magnitude,
        std::chars_format::scientific, kSignificantDigits - 1);
    if (result.ec != std::errc()) {
      out.append(static_cast<std::size_t>(width), '*');
      return;
    }
    significant[0] = scientific[0];
    for (int i = 1; i < kSignificantDigits; ++i) {
      significant[static_cast<std::size_t>(i)] =
          scientific[static_cast<std::size_t>(i) + 1];
    }
    // After the 'e': the exponent's sign, then two or three digits.
    const char* p = scientific.data() + kSignificantDigits + 2;
    const bool negativeExponent = *p++ == '-';
    for (; p != result.ptr; ++p) exponent = exponent * 10 + (*p - '0');
    if (negativeExponent) exponent = -exponent;
  }

  // The integer part alone already longer than the field: no rounding can
  // make it shorter.
  const int integerDigits = exponent >= 0 ? exponent + 1 : 0;
  if (integerDigits + 1 + decimals > width) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }

  // Digit at decimal place p (10^p), taken from the 16-digit form.
  auto digitAt = [&](int p) -> int {
    const int index = exponent - p;
    if (index < 0 || index >= kSignificantDigits) return 0;
    return significant[static_cast<std::size_t>(index)] - '0';
  };

  // digits[0] is a spare place for a carry out of the top.
  // Places run from integerDigits-1 down to -decimals.
  const int places = integerDigits + decimals;
  std::array<char, 2048> digits{};
  if (places + 1 > static_cast<int>(digits.size())) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  digits[0] = 0;
  for (int k = 0; k < places; ++k) {
    digits[static_cast<std::size_t>(k) + 1] =
        static_cast<char>(digitAt(integerDigits - 1 - k));
  }
  // Half-up: the dropped part is one half or more exactly when its first
  // digit is 5 or more.
  if (digitAt(-decimals - 1) >= 5) {
    int k = places;
    while (k >= 0) {
      auto& d = digits[static_cast<std::size_t>(k)];
      if (++d < 10) break;
      d = 0;
      --k;
    }
  }

  // <sign><integer digits without leading zeros>.<decimals>
  std::array<char, 2050> text{};
  std::size_t length = 0;
  bool allZero = true;
  for (int k = 0; k <= places; ++k) {
    if (digits[static_cast<std::size_t>(k)] != 0) allZero = false;
  }
  if (negative && !allZero) text[length++] = '-';
  bool leading = true;
  for (int k = 0; k <= integerDigits; ++k) {
    const char d = digits[static_cast<std::size_t>(k)];
    if (leading && d == 0) continue;
    leading = false;
    text[length++] = static_cast<char>('0' + d);
  }
  text[length++] = '.';
  for (int k = integerDigits + 1; k <= places; ++k) {
    text[length++] =
        static_cast<char>('0' + digits[static_cast<std::size_t>(k)]);
  }
  AppendField(out, std::string_view(text.data(), length), width);
}

}  // namespace torvex

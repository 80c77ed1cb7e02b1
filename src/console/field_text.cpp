#include "console/field_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <span>

#include "console/record_format.h"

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

// A magnitude at 16 significant digits: digits[0].digits[1..15] times
// 10^exponent, each digit 0 to 9; zero is all zeros with exponent 0.
struct Significant {
  std::array<char, kSignificantDigits> digits{};
  int exponent = 0;

  // The digit at decimal place p (of 10^p), 0 outside the 16.
  int At(int place) const {
    const int index = exponent - place;
    if (index < 0 || index >= kSignificantDigits) return 0;
    return digits[static_cast<std::size_t>(index)];
  }
};

// The first rounding: the exact binary value to 16 significant digits, to
// nearest with ties to even. std::to_chars does it in any locale and without
// the C library.
Significant RoundToSignificant(double magnitude) {
  Significant s;
  if (magnitude == 0.0) return s;
  // d.ddddddddddddddde-ddd at the longest.
  std::array<char, kSignificantDigits + 6> scientific{};
  const std::to_chars_result result = std::to_chars(
      scientific.data(), scientific.data() + scientific.size(), magnitude,
      std::chars_format::scientific, kSignificantDigits - 1);
  s.digits[0] = static_cast<char>(scientific[0] - '0');
  for (std::size_t i = 1; i < s.digits.size(); ++i) {
    s.digits[i] = static_cast<char>(scientific[i + 1] - '0');
  }
  // After the 'e': the exponent's sign, then two or three digits.
  const char* p = scientific.data() + kSignificantDigits + 2;
  const bool negativeExponent = *p++ == '-';
  for (; p != result.ptr; ++p) s.exponent = s.exponent * 10 + (*p - '0');
  if (negativeExponent) s.exponent = -s.exponent;
  return s;
}

// The places of a field, from 10^(integerDigits-1) down to 10^-decimals,
// after a spare place for a carry out of the top. With the point they fill
// at most the field's width, which a layout limits.
struct Places {
  std::array<char, kMaxLayoutNumber> digits{};  // each 0 to 9
  int integerDigits = 0;
  int count = 0;  // the spare place included
};

// The second rounding: the 16 digits to `decimals` places, half-up. The
// dropped part is one half or more exactly when its first digit is 5 or
// more.
Places RoundToPlaces(const Significant& significant, int integerDigits,
                     int decimals) {
  Places places;
  places.integerDigits = integerDigits;
  places.count = integerDigits + decimals + 1;
  for (int k = 1; k < places.count; ++k) {
    places.digits[static_cast<std::size_t>(k)] =
        static_cast<char>(significant.At(integerDigits - k));
  }
  if (significant.At(-decimals - 1) >= 5) {
    for (int k = places.count - 1; k >= 0; --k) {
      char& d = places.digits[static_cast<std::size_t>(k)];
      if (++d < 10) break;
      d = 0;
    }
  }
  return places;
}

// <sign><integer digits without leading zeros>.<decimals>, the sign only when
// a digit is not zero.
void AppendPlaces(std::string& out, bool negative, const Places& places,
                  int width) {
  const auto digits =
      std::span(places.digits).first(static_cast<std::size_t>(places.count));
  const auto integer =
      digits.first(static_cast<std::size_t>(places.integerDigits) + 1);
  const auto fraction = digits.subspan(integer.size());
  // The places with the point and a sign; the spare place holds the carry.
  std::array<char, kMaxLayoutNumber + 2> text{};
  std::size_t length = 0;
  if (negative && std::any_of(digits.begin(), digits.end(),
                              [](char d) { return d != 0; })) {
    text[length++] = '-';
  }
  bool leading = true;
  for (const char d : integer) {
    if (leading && d == 0) continue;
    leading = false;
    text[length++] = static_cast<char>('0' + d);
  }
  text[length++] = '.';
  for (const char d : fraction) text[length++] = static_cast<char>('0' + d);
  AppendField(out, std::string_view(text.data(), length), width);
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
  assert(width >= 1 && width <= kMaxLayoutNumber);
  assert(decimals >= 1 && decimals <= kMaxLayoutNumber);
  if (!std::isfinite(value)) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  const Significant significant = RoundToSignificant(std::fabs(value));
  // The integer part alone already longer than the field: no rounding can
  // make it shorter.
  const int integerDigits =
      significant.exponent >= 0 ? significant.exponent + 1 : 0;
  if (integerDigits + 1 + decimals > width) {
    out.append(static_cast<std::size_t>(width), '*');
    return;
  }
  const Places places = RoundToPlaces(significant, integerDigits, decimals);
  AppendPlaces(out, std::signbit(value), places, width);
}

}  // namespace torvex

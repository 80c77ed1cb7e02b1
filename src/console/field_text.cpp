#include "console/field_text.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <span>

#include "console/decimal_digits.h"
#include "console/record_format.h"

namespace torvex {
namespace {

void AppendField(std::string& out, std::string_view text, int width) {
  const auto w = static_cast<std::size_t>(width);
  if (text.size() > w) {
    out.append(w, '*');
    return;
  }
  out.append(w - text.size(), ' ');
  out.append(text);
}

// A magnitude at 16 significant digits.
struct Significant : SignificantDigits {
  // The digit at decimal place p (of 10^p), 0 outside the 16.
  int At(int place) const {
    const int index = exponent - place;
    if (index < 0 || index >= kSignificantDigits) return 0;
    return digits[static_cast<std::size_t>(index)];
  }
};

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
  // The first rounding: the exact binary value to 16 significant digits.
  const Significant significant{RoundToSignificant(std::fabs(value))};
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

// The exact binary value of a double rounded to 16 significant decimal
// digits, in integer arithmetic alone: no tables, no locale, no C library.
#ifndef TORVEX_CONSOLE_DECIMAL_DIGITS_H_
#define TORVEX_CONSOLE_DECIMAL_DIGITS_H_

#include <array>

namespace torvex {

inline constexpr int kSignificantDigits = 16;

// digits[0].digits[1..15] times 10^exponent, each digit 0 to 9 and
// digits[0] not 0; zero is all zeros with exponent 0.
struct SignificantDigits {
  std::array<char, kSignificantDigits> digits{};
  int exponent = 0;
};

// `magnitude`, finite and not negative, to nearest with ties to even: the
// digits of printf's "%.15e" in the C locale.
//   0.1           (0.1000000000000000055...) -> 1000000000000000, -1
//   2^-24         (5.9604644775390625e-8)    -> 5960464477539062, -8
//   the double 1e24 (999999999999999983222784) -> 1000000000000000, 24
SignificantDigits RoundToSignificant(double magnitude);

}  // namespace torvex

#endif  // TORVEX_CONSOLE_DECIMAL_DIGITS_H_

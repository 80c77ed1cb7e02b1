// Field texts for the value items of a layout. Each routine appends the
// field to `out`; none of them fails.
#ifndef TORVEX_CONSOLE_FIELD_TEXT_H_
#define TORVEX_CONSOLE_FIELD_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace torvex {

// Iw: right-justified decimal, w asterisks when it does not fit.
//   I2 of 8 -> " 8"   I9 of 2147483647 -> "*********"   I3 of -12 -> "-12"
void AppendInteger(std::string& out, std::int32_t value, int width);

// A (width 0): the text as given. Aw: blank-padded on the left when shorter
// than w, cut to its first w characters when longer.
void AppendText(std::string& out, std::string_view text, int width);

// Fw.d: the exact binary value of the magnitude is rounded to 16
// significant digits (to nearest, ties to even), that decimal is rounded
// half-up to d places, and no 0 stands before the point. A minus sign is
// shown only when the rounded result is not zero.
//   F20.15 of pi   -> "   3.141592653589793"
//   F20.15 of 0.5  -> "    .500000000000000"
//   F20.15 of 0.0  -> "    .000000000000000"
//   F20.15 of 12.5 -> "  12.500000000000000"
//   F20.15 of 1e4  -> "********************"
// Ties in the first step go to the even digit; half-up would differ in the
// first example:
//   F20.15 of 1 + 2^-16 (1.0000152587890625) -> "   1.000015258789062"
//   F20.15 of 1 + 3*2^-16 (1.0000457763671875) -> "   1.000045776367188"
// The second step rounds an exact half up; ties to even would end in 4:
//   F20.15 of 0.1234567890123445 -> "    .123456789012345"
// Non-finite values, which the program never hands over, give asterisks.
void AppendFixed(std::string& out, double value, int width, int decimals);

}  // namespace torvex

#endif  // TORVEX_CONSOLE_FIELD_TEXT_H_

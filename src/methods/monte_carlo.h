// The crossing test of one needle throw.
#ifndef TORVEX_METHODS_MONTE_CARLO_H_
#define TORVEX_METHODS_MONTE_CARLO_H_

#include <array>
#include <cstdint>

namespace torvex {

inline constexpr std::int32_t kRandomValues = 32768;  // draws are k / 32768

// Entry k is the largest distance draw that still crosses a line for the
// angle draw k (0 to 32767): floor(h * 32768), where h is the needle's reach
// sin(DegreesToRadians(k / 32768 * 180.0)) * L * 0.5 stored as a double. The
// distance d / 32768 (times D / 2 = 1) is exact, so d / 32768 <= h exactly
// when d <= floor(h * 32768). 0 for the angle 0 (a needle along the lines
// crosses only at distance 0), 16384 for 16384 (at 90 degrees the reach is
// exactly 0.5). As constant data: needle_table.cpp is written by
// tools/generate/needle_table.py, which works the chain out exactly in
// rational arithmetic, independently of this program.
extern const std::array<std::uint16_t, kRandomValues> kNeedleThresholds;

// Whether a throw with these two draws (each 0 to 32767) crosses a line: a
// lookup in kNeedleThresholds.
bool NeedleCrosses(std::int32_t angleBits, std::int32_t distanceBits);

}  // namespace torvex

#endif  // TORVEX_METHODS_MONTE_CARLO_H_

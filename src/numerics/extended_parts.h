// The parts of a finite extended-precision value, for the few places that
// work on the bits. Shared by both implementations of Extended
// (numerics/extended.h).
#ifndef TORVEX_NUMERICS_EXTENDED_PARTS_H_
#define TORVEX_NUMERICS_EXTENDED_PARTS_H_

#include <cstdint>

namespace torvex {

// A finite value split into its parts: (-1)^negative * significand *
// 2^exponent. DecomposeExtended gives a significand with its top bit set
// (or 0 for a zero); ComposeExtended takes any significand whose value is
// exact in 64 bits, which every uint64 is.
struct ExtendedParts {
  bool negative = false;
  std::uint64_t significand = 0;
  std::int32_t exponent = 0;
};

}  // namespace torvex

#endif  // TORVEX_NUMERICS_EXTENDED_PARTS_H_

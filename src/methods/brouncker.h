// The starting level of the Brouncker continued fraction.
#ifndef TORVEX_METHODS_BROUNCKER_H_
#define TORVEX_METHODS_BROUNCKER_H_

#include <cstdint>

namespace torvex {

// K = 2 * termCount - 1 in 32-bit two's complement, wrapping without a
// check, as a double: 1 gives 1.0, 0 gives -1.0, 1000000 gives 1999999.0,
// -1073741824 gives 2147483647.0, -2147483648 gives -1.0.
double BrounckerStart(std::int32_t termCount);

}  // namespace torvex

#endif  // TORVEX_METHODS_BROUNCKER_H_

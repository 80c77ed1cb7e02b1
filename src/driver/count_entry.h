// Count entry: whether a method may run with the count the user entered.
#ifndef TORVEX_DRIVER_COUNT_ENTRY_H_
#define TORVEX_DRIVER_COUNT_ENTRY_H_

#include <array>
#include <cstdint>

#include "console/record_output.h"
#include "menu/method_names.h"

namespace torvex {

// Entry k-1 is the largest count method k accepts (inclusive). Method 2
// takes no count; its entry is never consulted.
inline constexpr std::array<std::int32_t, kMethodCount> CountLimits = {
    1000000, 1, 1000000, 1000000, 1000000, 1000000, 1000000, 10000};

// The polygon method needs at least a triangle.
inline constexpr std::int32_t MinimumSides = 3;

enum class CountCheck { kAccepted, kRejected };

// kAccepted when `termCount` is within the limits of `methodId`; otherwise
// writes the method's rejection block and returns kRejected. Method 2 and
// ids outside 1 to 8 are never rejected.
CountCheck CheckCount(RecordOutput& out, std::int32_t termCount,
                      std::int32_t methodId);

}  // namespace torvex

#endif  // TORVEX_DRIVER_COUNT_ENTRY_H_

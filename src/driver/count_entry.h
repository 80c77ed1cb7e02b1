// Count entry: whether a method may run with the count the user entered.
#ifndef TORVEX_DRIVER_COUNT_ENTRY_H_
#define TORVEX_DRIVER_COUNT_ENTRY_H_

#include <cstdint>

#include "console/record_output.h"
#include "menu/menu_choices.h"

namespace torvex {

enum class CountCheck { kAccepted, kRejected };

// kAccepted when `termCount` is within the limits of choice `methodId`
// (kMenuChoices); otherwise writes the rejection block of the limit it
// breaks and returns kRejected. A choice that takes no count (2) and ids
// outside 1 to 8 are never rejected.
CountCheck CheckCount(RecordOutput& out, std::int32_t termCount,
                      std::int32_t methodId);

}  // namespace torvex

#endif  // TORVEX_DRIVER_COUNT_ENTRY_H_

// Count entry: whether a method may run with the count the user entered.
#ifndef TORVEX_DRIVER_COUNT_ENTRY_H_
#define TORVEX_DRIVER_COUNT_ENTRY_H_

#include <cstdint>

#include "console/record_output.h"
#include "menu/menu_choices.h"

namespace torvex {

enum class CountCheck { kAccepted, kRejected };

// kAccepted when `termCount` is within the limits of `choice`'s count rule;
// otherwise writes the rejection block of the limit it breaks and returns
// kRejected. A choice that takes no count (2) never rejects one.
CountCheck CheckCount(RecordOutput& out, std::int32_t termCount,
                      const MenuChoice& choice);

}  // namespace torvex

#endif  // TORVEX_DRIVER_COUNT_ENTRY_H_

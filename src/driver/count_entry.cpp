/*
 * Tests an entered count against the chosen method's rule and writes a rejection block for a
 * broken limit; the caller decides from the result whether to ask again.
 */
#include "driver/count_entry.h"

namespace torvex {

CountCheck CheckCount(RecordOutput& out, std::int32_t termCount,
                      const MenuChoice& choice) {
  CountCheck result = CountCheck::kAccepted;
  if (!choice.count) return result;
  const CountRule& rule = *choice.count;
  const std::string_view name = choice.TrimmedName();
  // A rule whose belowMinimum is null has no lower limit, so 0 and negative counts pass it.
  if (rule.belowMinimum != nullptr && termCount < rule.minimum) {
    out.WriteStatement(*rule.belowMinimum, termCount, choice.Number(), name);
    result = CountCheck::kRejected;
  }
  if (termCount > rule.maximum) {
    out.WriteStatement(CountLimitLayout, rule.countedWord, termCount,
                       rule.maximum, choice.Number(), name);
    result = CountCheck::kRejected;
  }
  return result;
}

}  // namespace torvex

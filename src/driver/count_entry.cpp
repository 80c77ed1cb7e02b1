#include "driver/count_entry.h"

namespace torvex {

CountCheck CheckCount(RecordOutput& out, std::int32_t termCount,
                      std::int32_t methodId) {
  CountCheck countRejected = CountCheck::kAccepted;
  const MenuChoice* choice = ChoiceFor(methodId);
  if (choice == nullptr || choice->countPrompt == nullptr) {
    return countRejected;
  }
  const std::string_view name = TrimmedName(methodId);
  if (choice->belowMinimum != nullptr && termCount < choice->minimum) {
    out.WriteStatement(*choice->belowMinimum, termCount, methodId, name);
    countRejected = CountCheck::kRejected;
  }
  if (termCount > choice->maximum) {
    out.WriteStatement(CountLimitLayout, choice->countedWord, termCount,
                       choice->maximum, methodId, name);
    countRejected = CountCheck::kRejected;
  }
  return countRejected;
}

}  // namespace torvex

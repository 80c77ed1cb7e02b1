#include "driver/count_entry.h"

#include "driver/dialogue_layouts.h"

namespace torvex {
namespace {

// The block for a count above the maximum names what was counted. Its
// values: the count, the maximum, the method number and its name.
LayoutFor<std::int32_t, std::int32_t, std::int32_t, std::string_view>
LimitLayout(std::int32_t methodId) {
  switch (methodId) {
    case kPolygons:
      return SidesLimitLayout;
    case kMonteCarlo:
      return ThrowsLimitLayout;
    case kDigitDump:
      return PlacesLimitLayout;
    default:
      return TermsLimitLayout;
  }
}

}  // namespace

std::int32_t CheckCount(RecordOutput& out, std::int32_t termCount,
                        std::int32_t methodId) {
  std::int32_t countRejected = 0;
  if (methodId == kArctanIdentity || methodId < 1 || methodId > kMethodCount) {
    return countRejected;
  }
  const std::string_view name = TrimmedName(methodId);
  if (methodId == kPolygons && termCount < MinimumSides) {
    out.WriteStatement(SidesMinimumLayout, termCount, methodId, name);
    countRejected = 1;
  }
  const std::int32_t maximum =
      CountLimits[static_cast<std::size_t>(methodId - 1)];
  if (termCount > maximum) {
    out.WriteStatement(LimitLayout(methodId), termCount, maximum, methodId,
                       name);
    countRejected = 1;
  }
  return countRejected;
}

}  // namespace torvex

/*
 * Prints progress lines and works out the pass counts at which they fall. SkipProgressLine moves a
 * ProgressState from one line to the next, and ProgressLineCounts walks a fresh state with it, so
 * methods that compute single passes directly share the schedule of those that count.
 * WriteProgressLine leaves the state alone: a counting caller advances it afterwards, because
 * nextLineAt holds the count to print until then.
 */
#include "methods/progress.h"

#include <algorithm>
#include <limits>

#include "console/record_format.h"

namespace torvex {
namespace {

constexpr RecordFormat OneEstimateLayout =
    "(1X, 'For ', A, ' & ', I8, ' TERMS/THROWS PI= ', F20.15)";
constexpr RecordFormat CountOnlyLayout =
    "(1X, 'For ', A, 1X, I8, ' TERMS CALCULATED')";
constexpr RecordFormat TwoEstimatesLayout =
    "(1X, 'For ', A, ' & ', I8, ' SIDES', /, "
    "1X, 'PI(INSCR)= ', F20.15, 1X, 'PI(CIRCUM)= ', F20.15)";

constexpr std::int32_t kLinesPerInterval = 9;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

}  // namespace

void WriteProgressLine(const MethodCall& call, std::int32_t callCount,
                       const ProgressLine& line) {
  const std::string_view name = call.choice.TrimmedName();
  switch (line.kind) {
    case ProgressLine::Kind::kOneEstimate:
      call.out.WriteStatement(OneEstimateLayout, name, callCount,
                              line.estimate);
      break;
    case ProgressLine::Kind::kTwoEstimates:
      call.out.WriteStatement(TwoEstimatesLayout, name, callCount,
                              line.estimate, line.secondEstimate);
      break;
    case ProgressLine::Kind::kCountOnly:
      call.out.WriteStatement(CountOnlyLayout, name, callCount);
      break;
  }
}

void SkipProgressLine(ProgressState& state) {
  const std::int32_t callCount = state.nextLineAt;
  // The counter starts at 1, so the ninth line of an interval takes it to 10: after 90 the
  // interval becomes 100 and the next line is (90 / 100 + 1) * 100 = 100.
  if (++state.linesAtInterval > kLinesPerInterval) {
    state.linesAtInterval = 1;
    // Saturates rather than overflows; no loop runs long enough to reach it.
    state.printInterval = static_cast<std::int32_t>(std::min<std::int64_t>(
        std::int64_t{state.printInterval} * 10, kInt32Max));
  }
  // The next multiple of the interval after this line's count.
  const std::int64_t interval = state.printInterval;
  const std::int64_t next = (callCount / interval + 1) * interval;
  if (next > kInt32Max) {
    // No 32-bit count reaches another line. The countdown goes negative and
    // never meets 0, and the passes are still counted.
    state.nextLineAt = callCount - 1;
    // Keeps nextLineAt - untilNextLine equal to the passes made, as on the normal path.
    state.untilNextLine = -1;
    return;
  }
  state.nextLineAt = static_cast<std::int32_t>(next);
  state.untilNextLine = state.nextLineAt - callCount;
}

std::vector<std::int32_t> ProgressLineCounts(std::int32_t passes) {
  std::vector<std::int32_t> counts;
  ProgressState state;
  // The first test ends the walk after 2,000,000,000, where nextLineAt steps back by one and could
  // still lie within `passes`.
  while (state.untilNextLine > 0 && state.nextLineAt <= passes) {
    counts.push_back(state.nextLineAt);
    SkipProgressLine(state);
  }
  return counts;
}

}  // namespace torvex

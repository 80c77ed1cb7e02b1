// What the tests ask of a run's progress bookkeeping beyond what the
// estimators use.
#ifndef TORVEX_TESTING_PROGRESS_TESTING_H_
#define TORVEX_TESTING_PROGRESS_TESTING_H_

#include <cstdint>

#include "menu/method_call.h"
#include "methods/progress.h"

namespace torvex {

// The number of passes `state` has counted so far.
inline std::int32_t CallCount(const ProgressState& state) {
  return state.nextLineAt - state.untilNextLine;
}

// ReportProgress with the estimates already at hand.
inline void ReportProgress(double estimate, double secondEstimate,
                           const MethodCall& call, ProgressState& state) {
  ReportProgress(call, state, [&] {
    return ProgressEstimates{estimate, secondEstimate};
  });
}

}  // namespace torvex

#endif  // TORVEX_TESTING_PROGRESS_TESTING_H_

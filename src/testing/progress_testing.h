// What the tests ask of a run's progress bookkeeping beyond what the
// estimators use.
#ifndef TORVEX_TESTING_PROGRESS_TESTING_H_
#define TORVEX_TESTING_PROGRESS_TESTING_H_

#include <cstdint>

#include "methods/progress.h"
namespace torvex {
inline namespace test_support {

// The number of passes `state` has counted so far.
inline std::int32_t CallCount(const ProgressState& state) {
  return state.nextLineAt - state.untilNextLine;
}

}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_PROGRESS_TESTING_H_

// What the tests ask of a run's progress bookkeeping beyond what the
// estimators use.
#ifndef TORVEX_TESTING_PROGRESS_TESTING_H_
#define TORVEX_TESTING_PROGRESS_TESTING_H_

#include <cstdint>

#include "methods/progress.h"
#include "testing/test_support.h"

namespace torvex::test_support {

// The number of passes `state` has counted so far.
inline std::int32_t CallCount(const ProgressState& state) {
  return state.nextLineAt - state.untilNextLine;
}

}  // namespace torvex::test_support

#endif  // TORVEX_TESTING_PROGRESS_TESTING_H_

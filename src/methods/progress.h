// The progress report: while intermediate printout is on, an estimator calls
// ReportProgress once per pass of its loop, and a line is printed after the
// passes 10, 20, ..., 90, 100, 200, ..., 900, 1000, ... only.
//
// A pass that prints nothing costs a decrement and a test; in RunPasses'
// loops, which stop at each line's pass, it costs nothing. What a line shows
// is handed over as a callable that is invoked only when a line is printed,
// so an estimator does no work for the lines that are never shown.
#ifndef TORVEX_METHODS_PROGRESS_H_
#define TORVEX_METHODS_PROGRESS_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "menu/method_call.h"
#include "methods/count_loop.h"

namespace torvex {

// What a progress line shows. Its kind picks the layout; for the 10th pass:
//   kOneEstimate   "For EULERS METHOD &       10 TERMS/THROWS PI= " estimate
//   kTwoEstimates  "For INSCRIBED/CIRCUMSCRIBED METHOD &       10 SIDES",
//                  then "PI(INSCR)= " estimate " PI(CIRCUM)= " secondEstimate
//   kCountOnly     "For BROUNCKER METHOD       10 TERMS CALCULATED"
// each estimate in 20 columns with 15 decimals.
struct ProgressLine {
  enum class Kind { kOneEstimate, kTwoEstimates, kCountOnly };

  static constexpr ProgressLine OneEstimate(double estimate) {
    return {Kind::kOneEstimate, estimate, 0.0};
  }
  static constexpr ProgressLine TwoEstimates(double estimate,
                                             double secondEstimate) {
    return {Kind::kTwoEstimates, estimate, secondEstimate};
  }
  static constexpr ProgressLine CountOnly() {
    return {Kind::kCountOnly, 0.0, 0.0};
  }

  Kind kind = Kind::kCountOnly;
  double estimate = 0.0;        // unused by kCountOnly
  double secondEstimate = 0.0;  // kTwoEstimates only
};

// One run's progress bookkeeping; a default-constructed state is the state of
// a run that has made no pass.
struct ProgressState {
  // Passes left before the next line; below 1 once no 32-bit pass count
  // reaches another line.
  std::int32_t untilNextLine = 10;
  std::int32_t nextLineAt = 10;      // the pass count of the next line
  std::int32_t printInterval = 10;   // lines fall on multiples of this
  std::int32_t linesAtInterval = 1;  // one more than the lines at this interval
};

// Prints the progress line of pass `callCount` with the running method's
// name. Out of line: it runs at most a few dozen times per run.
void WriteProgressLine(const MethodCall& call, std::int32_t callCount,
                       const ProgressLine& line);

// Moves the state on past the line due at state.nextLineAt, printing
// nothing.
void SkipProgressLine(ProgressState& state);

// The pass counts, in ascending order, after which a run of `passes` passes
// prints its lines: {} for 9 passes, {10, 20} for 25, 46 counts for
// 1,000,000. Lets a method that can compute any pass's estimate directly
// compute only these, and print them with WriteProgressLine.
std::vector<std::int32_t> ProgressLineCounts(std::int32_t passes);

// Counts one pass; when a line is due, calls `line()` (returning a
// ProgressLine) and prints it.
template <typename Line>
inline void ReportProgress(const MethodCall& call, ProgressState& state,
                           Line&& line) {
  if (--state.untilNextLine != 0) return;
  WriteProgressLine(call, state.nextLineAt, line());
  SkipProgressLine(state);
}

// The counting loop of an estimator: pass(state, k) for k = 1 to
// call.termCount and, with printout on, after each pass that gets a line,
// that line, from line(state). `state` is what the passes change (see
// RepeatSteps). The passes between two lines run as they do without
// printout, with no count of their own: the loop stops at each line's pass.
template <typename State, typename Pass, typename Line>
inline void RunPasses(const MethodCall& call, State& state, Pass&& pass,
                      Line&& line) {
  const std::int32_t last = call.termCount;
  std::int32_t first = 1;
  if (call.showProgress) {
    for (const std::int32_t due : ProgressLineCounts(last)) {
      CountUp(first, due, state, pass);
      WriteProgressLine(call, due, line(std::as_const(state)));
      if (due == last) return;
      first = due + 1;
    }
  }
  CountUp(first, last, state, pass);
}

}  // namespace torvex

#endif  // TORVEX_METHODS_PROGRESS_H_

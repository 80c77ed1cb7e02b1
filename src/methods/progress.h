// The progress report: while intermediate printout is on, an estimator calls
// ReportProgress once per pass of its loop, and a line is printed after the
// passes 10, 20, ..., 90, 100, 200, ..., 900, 1000, ... only.
//
// A pass that prints nothing costs a decrement and a test. The estimates are
// handed over as a callable that is invoked only when a line is printed, so
// an estimator does no work for the lines that are never shown.
#ifndef TORVEX_METHODS_PROGRESS_H_
#define TORVEX_METHODS_PROGRESS_H_

#include <cstdint>
#include <vector>

#include "menu/method_call.h"
#include "methods/count_loop.h"

namespace torvex {

// The estimates a progress line shows. A value below 0.0 means "no value";
// 0.0 is a value.
struct ProgressEstimates {
  double estimate = -1.0;
  double secondEstimate = -1.0;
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

// Prints the line due at state.nextLineAt and moves the state on to the next
// one. Out of line: it runs at most a few dozen times per run.
void WriteProgressLine(const MethodCall& call, ProgressState& state,
                       ProgressEstimates estimates);

// Moves the state on past the line due at state.nextLineAt, exactly as
// printing it would, without printing anything.
void SkipProgressLine(ProgressState& state);

// The pass counts, in ascending order, after which a run of `passes` passes
// prints its lines: {} for 9 passes, {10, 20} for 25, 46 counts for
// 1,000,000. Lets a method that can compute any pass's estimate directly
// compute only these.
std::vector<std::int32_t> ProgressLineCounts(std::int32_t passes);

// Counts one pass; when a line is due, calls `estimates()` (returning
// ProgressEstimates) and prints the line. The layout follows from the
// values: secondEstimate >= 0 gives the two-estimate line, else estimate >= 0
// the one-estimate line, else the line with the count alone.
template <typename Estimates>
inline void ReportProgress(const MethodCall& call, ProgressState& state,
                           Estimates&& estimates) {
  if (--state.untilNextLine != 0) return;
  WriteProgressLine(call, state, estimates());
}

// The counting loop of an estimator: pass(k) for k = 1 to call.termCount
// and, with printout on, a report after every pass, whose estimates come from
// estimates() when a line is due.
template <typename Pass, typename Estimates>
inline void RunPasses(const MethodCall& call, Pass&& pass,
                      Estimates&& estimates) {
  if (call.showProgress != 1) {
    CountUp(1, call.termCount, pass);
    return;
  }
  ProgressState state;
  CountUp(1, call.termCount, [&](std::int32_t k) {
    pass(k);
    ReportProgress(call, state, estimates);
  });
}

}  // namespace torvex

#endif  // TORVEX_METHODS_PROGRESS_H_

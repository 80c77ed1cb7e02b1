// The counting loop of the estimators.
#ifndef TORVEX_METHODS_COUNT_LOOP_H_
#define TORVEX_METHODS_COUNT_LOOP_H_

#include <cstdint>

namespace torvex {

// The browsers' WebAssembly engines compile a function quickly first and
// optimise it later, in the background, once it has run for a while; the
// optimised code takes over at the function's next call, never inside a
// call that is running. A loop of a million passes in one call would run to
// its end in the quick code, at two thirds of the speed. So on WebAssembly
// the steps are made in runs of kStepsPerCall, each run a call of its own;
// elsewhere the loop is a plain one.
inline constexpr std::int32_t kStepsPerCall = 1 << 14;

// One run: step(state) at most kStepsPerCall times, until it returns false;
// returns whether the last step asked for more. The state is copied into a
// local for the run, so that it is kept in registers rather than written to
// memory on every step.
template <typename State, typename Step>
[[gnu::noinline]] bool RunSteps(State& state, Step& step) {
  State local = state;
  bool more = true;
  for (std::int32_t n = 0; more && n < kStepsPerCall; ++n) more = step(local);
  state = local;
  return more;
}

// Calls step(state) until it returns false. `state` is everything the steps
// change that they do not reach through it only rarely (a progress line's
// count, say).
template <typename State, typename Step>
inline void RepeatSteps(State& state, Step&& step) {
#if defined(__wasm__)
  while (RunSteps(state, step)) {
  }
#else
  while (step(state)) {
  }
#endif
}

// Whether the methods take their terms from the loop counters. On the x87
// a conversion of a counter to Extended goes through memory, so the methods
// count their terms in Extended beside the counter, a sum each. On
// WebAssembly, in the software type, the conversion is a few integer
// operations and a sum is dearer: there Euler's, Gregory's and Brouncker's
// loops take 12, 14 and 9 percent less time with the counters. The native
// build of the software type (x86-64, GCC) took half as long again for
// Euler's with them, and keeps the sums.
#if defined(__wasm__)
inline constexpr bool kTermsFromCounters = true;
#else
inline constexpr bool kTermsFromCounters = false;
#endif

// Calls pass(state, k) for k = first, first + 1, ..., last in ascending
// order; no call at all when last < first. The counter stops at `last`
// instead of being stepped past it, so a last of 2147483647 does not
// overflow.
template <typename State, typename Pass>
inline void CountUp(std::int32_t first, std::int32_t last, State& state,
                    Pass&& pass) {
  if (last < first) return;
  struct Counted {
    State state;
    std::int32_t k;
  };
  Counted counted{state, first};
  RepeatSteps(counted, [&](Counted& c) {
    pass(c.state, c.k);
    if (c.k == last) return false;
    ++c.k;
    return true;
  });
  state = counted.state;
}

}  // namespace torvex

#endif  // TORVEX_METHODS_COUNT_LOOP_H_

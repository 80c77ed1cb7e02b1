// The counting loop of the estimators.
#ifndef TORVEX_METHODS_COUNT_LOOP_H_
#define TORVEX_METHODS_COUNT_LOOP_H_

#include <cstdint>

namespace torvex {

// Calls pass(k) for k = first, first + 1, ..., last in ascending order; no
// call at all when last < first. The counter stops at `last` instead of
// being stepped past it, so a last of 2147483647 does not overflow.
template <typename Pass>
inline void CountUp(std::int32_t first, std::int32_t last, Pass&& pass) {
  if (last < first) return;
  for (std::int32_t k = first;; ++k) {
    pass(k);
    if (k == last) break;
  }
}

}  // namespace torvex

#endif  // TORVEX_METHODS_COUNT_LOOP_H_

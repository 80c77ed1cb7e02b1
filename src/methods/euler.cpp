#include <cstdint>

#include "console/record_format.h"
#include "methods/count_loop.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "methods/result_block.h"
#include "numerics/extended.h"

namespace torvex {
namespace {

// sqrt(6 * sum), rounded when stored.
double EulerEstimate(double sum) {
  return static_cast<double>(Sqrt(Extended{sum} * 6.0));
}

}  // namespace

void EulersMethod(const MethodCall& call) {
  // k * k is formed in extended precision: in 32 bits it overflows from
  // k = 46341 on. On the x87 k is counted in extended precision beside the
  // loop counter (exact: it stays below 2^64); converting the counter on
  // every pass goes through memory and halves the speed. Elsewhere it may
  // come from the counter (kTermsFromCounters). The partial sum is stored,
  // and so rounded, after each term.
  struct Terms {
    Extended k = 0.0;
    double sum = 0.0;
  };
  Terms terms;
  RunPasses(
      call, terms,
      [](Terms& t, std::int32_t k) {
        if constexpr (kTermsFromCounters) {
          t.k = k;
        } else {
          t.k = t.k + 1.0;
        }
        t.sum = static_cast<double>(1.0 / (t.k * t.k) + Extended{t.sum});
      },
      [](const Terms& t) {
        return ProgressLine::OneEstimate(EulerEstimate(t.sum));
      });
  call.out.WriteStatement(TermsResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), call.termCount,
                          EulerEstimate(terms.sum));
}

}  // namespace torvex

#include "console/record_format.h"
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
  double sum = 0.0;
  // k * k is formed in extended precision: in 32 bits it overflows from
  // k = 46341 on. k is counted in extended precision beside the loop counter
  // (exact: it stays below 2^64); converting the counter on every pass goes
  // through memory and halves the speed. The partial sum is stored, and so
  // rounded, after each term.
  Extended k = 0.0;
  const auto addTerm = [&](std::int32_t) {
    k = k + 1.0;
    sum = static_cast<double>(1.0 / (k * k) + Extended{sum});
  };
  RunPasses(call, addTerm,
            [&] { return ProgressLine::OneEstimate(EulerEstimate(sum)); });
  call.out.WriteStatement(TermsResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), call.termCount,
                          EulerEstimate(sum));
}

}  // namespace torvex

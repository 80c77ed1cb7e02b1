#include "methods/brouncker.h"

#include "console/record_format.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "methods/result_block.h"
#include "numerics/extended.h"

namespace torvex {
namespace {

// The deepest level first, then one level up per pass while K > 1: always
// at least one pass. F never falls below 2, so no division can fail; K * K
// is exact in extended precision for every 32-bit K.
template <typename AfterPass>
double EvaluateFraction(double k, AfterPass&& afterPass) {
  double f = static_cast<double>(Extended{k} * k / 2.0 + 2.0);
  do {
    f = static_cast<double>(Extended{k} * k / Extended{f} + 2.0);
    afterPass();
    k = static_cast<double>(Extended{k} - 2.0);
  } while (k > 1.0);
  // The top level 1 + 1/F and 4 divided by it are one chain.
  return static_cast<double>(4.0 / (1.0 / Extended{f} + 1.0));
}

}  // namespace

double BrounckerStart(std::int32_t termCount) {
  // Unsigned arithmetic wraps without undefined behaviour; the conversion
  // back to 32 bits is modulo 2^32.
  const std::uint32_t k = 2u * static_cast<std::uint32_t>(termCount) - 1u;
  return static_cast<double>(static_cast<std::int32_t>(k));
}

void BrounckerMethod(const MethodCall& call) {
  const double k = BrounckerStart(call.termCount);
  double estimate = 0.0;
  if (call.showProgress) {
    ProgressState state;
    // The value exists only at the top, so the lines show the count alone.
    estimate = EvaluateFraction(k, [&] {
      ReportProgress(call, state, [] { return ProgressLine::CountOnly(); });
    });
  } else {
    estimate = EvaluateFraction(k, [] {});
  }
  call.out.WriteStatement(TermsResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), call.termCount, estimate);
}

}  // namespace torvex

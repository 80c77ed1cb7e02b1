#include "methods/brouncker.h"

#include <cstdint>
#include <type_traits>

#include "console/record_format.h"
#include "methods/count_loop.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "methods/result_block.h"
#include "numerics/extended.h"

namespace torvex {
namespace {

// The deepest level first, then one level up per pass while K > 1: always
// at least one pass. F never falls below 2, so no division can fail; K * K
// is exact in extended precision for every 32-bit K. K is an odd integer
// of at most 32 bits all along, so where the counters give the terms
// (kTermsFromCounters) it is counted down in 64-bit integers, the same
// values as the stored K - 2.0.
template <typename AfterPass>
double EvaluateFraction(double k, AfterPass&& afterPass) {
  using Odd = std::conditional_t<kTermsFromCounters, std::int64_t, double>;
  struct Level {
    Odd k;
    double f;
  };
  Level level{static_cast<Odd>(k),
              static_cast<double>(Extended{k} * k / 2.0 + 2.0)};
  RepeatSteps(level, [&](Level& l) {
    const Extended odd = l.k;
    l.f = static_cast<double>(odd * odd / Extended{l.f} + 2.0);
    afterPass();
    if constexpr (kTermsFromCounters) {
      l.k -= 2;
    } else {
      l.k = static_cast<double>(odd - 2.0);
    }
    return l.k > 1;
  });
  // The top level 1 + 1/F and 4 divided by it are one chain.
  return static_cast<double>(4.0 / (1.0 / Extended{level.f} + 1.0));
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

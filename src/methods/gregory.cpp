#include <cstdint>

#include "console/record_format.h"
#include "methods/count_loop.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "methods/result_block.h"
#include "numerics/extended.h"

namespace torvex {
namespace {

double GregoryEstimate(double sum) {
  return static_cast<double>(Extended{sum} * 4.0);
}

}  // namespace

void GregoryMethod(const MethodCall& call) {
  // The sign (+1, -1, ...) and the odd denominators are exact in double, so
  // storing them would round nothing. They are kept in extended precision so
  // that only the sum makes the trip through memory that rounding to double
  // takes, which halves the time per term. Where the counters give the
  // terms (kTermsFromCounters), the k-th has the sign of k's parity and the
  // denominator 2k - 1, the same values.
  struct Terms {
    // Negated before each term: the first is +1.
    Extended sign = -1.0;
    // Raised by 2 before each term: the first is 1.
    Extended denominator = -1.0;
    double sum = 0.0;
  };
  Terms terms;
  RunPasses(
      call, terms,
      [](Terms& t, std::int32_t k) {
        if constexpr (kTermsFromCounters) {
          t.denominator = 2 * std::int64_t{k} - 1;
          t.sign = (k & 1) != 0 ? 1.0 : -1.0;
        } else {
          t.denominator = 2.0 + t.denominator;
          t.sign = -t.sign;
        }
        // The quotient stays extended; only the sum is rounded.
        t.sum = static_cast<double>(t.sign / t.denominator + Extended{t.sum});
      },
      [](const Terms& t) {
        return ProgressLine::OneEstimate(GregoryEstimate(t.sum));
      });
  call.out.WriteStatement(TermsResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), call.termCount,
                          GregoryEstimate(terms.sum));
}

}  // namespace torvex

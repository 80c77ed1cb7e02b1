#include "console/record_format.h"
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
  double sum = 0.0;
  // The sign (+1, -1, ...) and the odd denominators are exact in double, so
  // storing them would round nothing. They are kept in extended precision so
  // that only the sum makes the trip through memory that rounding to double
  // takes, which halves the time per term.
  Extended sign = -1.0;         // negated before each term: the first is +1
  Extended denominator = -1.0;  // raised by 2 before each term: the first is 1
  const auto addTerm = [&](std::int32_t) {
    denominator = 2.0 + denominator;
    sign = -sign;
    // The quotient stays extended; only the sum is rounded.
    sum = static_cast<double>(sign / denominator + Extended{sum});
  };
  RunPasses(call, addTerm,
            [&] { return ProgressLine::OneEstimate(GregoryEstimate(sum)); });
  call.out.WriteStatement(TermsResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), call.termCount,
                          GregoryEstimate(sum));
}

}  // namespace torvex

#include <cstdint>
#include <vector>

#include "console/record_format.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "numerics/extended.h"
#include "numerics/strip_sum.h"

namespace torvex {
namespace {

constexpr RecordFormat JapaneseResultLayout =
    "(/, 1X, 'Method ', I2, 1X, A, /, 1X, 'FOR ', I10, ' TERMS', /, "
    "5X, 'ESTIMATED VALUE FOR PI IS ', F20.15)";

// 4 / radius / radius * stripSum, the two divisions first. Below one strip
// there is no scale to apply (a radius of 0 would divide by zero) and the
// estimate is 0.0, which is what a negative radius gives as well.
double JapaneseEstimate(std::int32_t radius, double stripSum) {
  if (radius < 1) return 0.0;
  const Extended r = radius;
  return static_cast<double>(4.0 / r / r * Extended{stripSum});
}

}  // namespace

// Every progress value is the result of a run with that count, so only the
// counts whose line is printed are summed, all chains in one StripSums call.
void JapaneseMethod(const MethodCall& call) {
  const std::int32_t n = call.termCount;
  double estimate = 0.0;
  if (call.showProgress && n >= 10) {
    std::vector<std::int32_t> radii = ProgressLineCounts(n);
    const std::size_t lines = radii.size();
    if (radii.back() != n) radii.push_back(n);
    std::vector<double> sums(radii.size());
    StripSums(radii, sums);
    for (std::size_t k = 0; k < lines; ++k) {
      WriteProgressLine(
          call, radii[k],
          ProgressLine::OneEstimate(JapaneseEstimate(radii[k], sums[k])));
    }
    estimate = JapaneseEstimate(n, sums.back());
  } else if (n >= 1) {
    // The same chain as StripSum(n), bit for bit, by the faster block sums.
    const std::int32_t radius[] = {n};
    double sum[] = {0.0};
    StripSums(radius, sum);
    estimate = JapaneseEstimate(n, sum[0]);
  }
  call.out.WriteStatement(JapaneseResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), n, estimate);
}

}  // namespace torvex

#include "methods/strip_sum.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "methods/extended.h"
#include "methods/strip_sum_blocks.h"

namespace torvex {

double StripSum(std::int32_t radius) {
  double sum = 0.0;
  if (radius < 1) return sum;
  const Extended radiusSquared = static_cast<Extended>(radius) * radius;
  for (std::int32_t j = 1;; ++j) {  // stops at j == radius, never wraps
    sum = LiteralStep(radiusSquared, j, sum);
    if (j == radius) break;
  }
  return sum;
}

void StripSums(std::span<const std::int32_t> radii, std::span<double> sums) {
  const BlockKernel kernel = FastestKernel();
  const std::size_t count = std::min(radii.size(), sums.size());
  for (std::size_t k = 0; k < count; ++k) {
    sums[k] = FastChain<false>(radii[k], kernel, nullptr);
  }
}

}  // namespace torvex

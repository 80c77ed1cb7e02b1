#include "numerics/strip_sum.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "numerics/strip_sum_blocks.h"

namespace torvex {

double StripSum(std::int32_t radius) {
  if (radius < 1) return 0.0;
  return strip_sum_blocks::LiteralChain(radius);
}

void StripSums(std::span<const std::int32_t> radii, std::span<double> sums) {
  const strip_sum_blocks::BlockKernel kernel =
      strip_sum_blocks::FastestKernel();
  const std::size_t count = std::min(radii.size(), sums.size());
  for (std::size_t k = 0; k < count; ++k) {
    sums[k] = strip_sum_blocks::FastChain<strip_sum_blocks::NoCounts>(
        radii[k], kernel, nullptr);
  }
}

}  // namespace torvex

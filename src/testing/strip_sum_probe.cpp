#include "testing/strip_sum_probe.h"

#include "methods/strip_sum_blocks.h"

namespace torvex::strip_sum_testing {

// The evaluation's own counts, compiled in here only, handed out in the
// probe's type.
double FastStripSum(std::int32_t radius, Kernel kernel,
                    FallbackCounts& counts) {
  const BlockKernel chosen =
      kernel == Kernel::kFastest ? FastestKernel() : kPortableKernel;
  torvex::FallbackCounts counted;
  const double sum = FastChain<true>(radius, chosen, &counted);
  counts.literalSteps += counted.literalSteps;
  counts.exactRoots += counted.exactRoots;
  counts.ties += counted.ties;
  counts.blocks += counted.blocks;
  return sum;
}

}  // namespace torvex::strip_sum_testing

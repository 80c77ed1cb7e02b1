#include "testing/strip_sum_probe.h"

namespace torvex {
inline namespace test_support {
namespace strip_sum_testing {
namespace {

struct Counting {
  static constexpr bool kCounting = true;
};

strip_sum_blocks::BlockKernel Chosen(Kernel kernel) {
  return kernel == Kernel::kFastest ? strip_sum_blocks::FastestKernel()
                                    : strip_sum_blocks::kPortableKernel;
}

}  // namespace

double FastStripSum(std::int32_t radius, Kernel kernel,
                    FallbackCounts& counts) {
  return strip_sum_blocks::FastChain<Counting>(radius, Chosen(kernel), &counts);
}

double FastStripSum(std::int32_t radius, Kernel kernel) {
  return strip_sum_blocks::FastChain<strip_sum_blocks::NoCounts>(
      radius, Chosen(kernel), nullptr);
}

// Asks about the kernel that would really run, so kFastest can also give false.
bool IsAvx(Kernel kernel) { return Chosen(kernel).avx; }

bool IsPortable(Kernel kernel) {
  return Chosen(kernel).run == strip_sum_blocks::kPortableKernel.run;
}

}  // namespace strip_sum_testing
}  // namespace test_support
}  // namespace torvex

// A probe into the block evaluation behind StripSums, for tests and
// benchmarks: either kernel on demand, and how often the evaluation left its
// common path.
#ifndef TORVEX_TESTING_STRIP_SUM_PROBE_H_
#define TORVEX_TESTING_STRIP_SUM_PROBE_H_

#include <cstdint>

namespace torvex::strip_sum_testing {

// The block kernels: the plain loops every platform builds, and the fastest
// one this processor runs (the AVX one on x86-64 processors with AVX, else
// the plain loops). StripSums uses the fastest.
enum class Kernel { kPortable, kFastest };

// How often the block evaluation left its common path.
struct FallbackCounts {
  std::int64_t literalSteps = 0;  // strips added by the literal chain step
  std::int64_t exactRoots = 0;    // flagged strips given an extended root
  std::int64_t ties = 0;          // of those, the ones left to the literal step
  std::int64_t blocks = 0;        // blocks of strips handed to the kernel
};

// StripSums' value for one radius with the given kernel, adding to `counts`.
double FastStripSum(std::int32_t radius, Kernel kernel, FallbackCounts& counts);

}  // namespace torvex::strip_sum_testing

#endif  // TORVEX_TESTING_STRIP_SUM_PROBE_H_

// A probe into the block evaluation behind StripSums, for tests and
// benchmarks: either kernel on demand, and how often the evaluation left its
// common path.
#ifndef TORVEX_TESTING_STRIP_SUM_PROBE_H_
#define TORVEX_TESTING_STRIP_SUM_PROBE_H_

#include <cstdint>

#include "numerics/strip_sum_blocks.h"

namespace torvex {
inline namespace test_support {
namespace strip_sum_testing {

// The block kernels: the plain loops every platform builds, and the fastest
// one this processor runs (the AVX one on x86-64 processors with AVX, the
// SIMD one on WebAssembly built with SIMD, else the plain loops). StripSums
// uses the fastest.
enum class Kernel { kPortable, kFastest };

using strip_sum_blocks::FallbackCounts;

// StripSums' value for one radius with the given kernel, adding to `counts`.
double FastStripSum(std::int32_t radius, Kernel kernel, FallbackCounts& counts);

// The same without the counts, compiled as StripSums is.
double FastStripSum(std::int32_t radius, Kernel kernel);

// Whether the kernel is the AVX one on this processor.
bool IsAvx(Kernel kernel);

// Whether the kernel is the plain loops.
bool IsPortable(Kernel kernel);

}  // namespace strip_sum_testing
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_STRIP_SUM_PROBE_H_

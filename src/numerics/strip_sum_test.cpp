#include "numerics/strip_sum.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "numerics/extended.h"
#include "testing/strip_sum_probe.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#endif

namespace torvex {
namespace {

using strip_sum_testing::FallbackCounts;
using strip_sum_testing::FastStripSum;
using strip_sum_testing::Kernel;

// The estimator's inner loop written out on its own: root and addition in
// extended precision, the sum stored to double after every addition.
double ReferenceStripSum(std::int32_t radius) {
  double innerSum = 0.0;
  for (std::int64_t j = 1; j <= radius; ++j) {
    innerSum = static_cast<double>(Sqrt(static_cast<Extended>(radius) * radius -
                                        static_cast<Extended>(j) * j) +
                                   innerSum);
  }
  return innerSum;
}

// The sums of radii above 5000, which the literal loop above takes most of
// the suite's time to compute under an emulator, are read from
// strip_sum_references.txt, written by the same loop in native x87 long
// double (tools/generate/strip_sums.cpp, which a test on the x87 runs
// again): radius to the sum's bits. Empty when the file cannot be read.
const std::map<std::int32_t, std::uint64_t>& RecordedSums() {
  static const std::map<std::int32_t, std::uint64_t> kSums = [] {
    std::map<std::int32_t, std::uint64_t> read;
    std::ifstream file(TORVEX_STRIP_SUM_REFERENCES);
    std::string line;
    while (std::getline(file, line)) {
      if (line.empty() || line[0] == '#') continue;
      const std::size_t space = line.find(' ');
      std::int32_t radius = 0;
      std::uint64_t bits = 0;
      const char* text = line.data();
      if (space == std::string::npos ||
          std::from_chars(text, text + space, radius).ec != std::errc{} ||
          std::from_chars(text + space + 1, text + line.size(), bits, 16).ec !=
              std::errc{}) {
        ADD_FAILURE() << "malformed line in " << TORVEX_STRIP_SUM_REFERENCES
                      << ": " << line;
        continue;
      }
      read[radius] = bits;
    }
    return read;
  }();
  return kSums;
}

constexpr std::int32_t kLargestComputedRadius = 5000;

// S(r) as the tests expect it: the literal loop up to 5000, the recorded
// sum above.
double ExpectedStripSum(std::int32_t radius) {
  if (radius <= kLargestComputedRadius) return ReferenceStripSum(radius);
  const auto found = RecordedSums().find(radius);
  if (found == RecordedSums().end()) {
    ADD_FAILURE() << "no sum for radius " << radius << " in "
                  << TORVEX_STRIP_SUM_REFERENCES
                  << "; add it with tools/generate/strip_sums FILE " << radius;
    return std::numeric_limits<double>::quiet_NaN();
  }
  return std::bit_cast<double>(found->second);
}

// The radii the Japanese method sums in one call for a run of n terms with
// printout: the counts at which its progress lines fall (10, 20, ..., 90,
// 100, 200, ...), and n itself.
std::vector<std::int32_t> DueCountsAndLast(std::int32_t n) {
  std::vector<std::int32_t> counts;
  for (std::int64_t step = 10; step <= n; step *= 10) {
    for (std::int64_t count = step; count < 10 * step && count <= n;
         count += step) {
      counts.push_back(static_cast<std::int32_t>(count));
    }
  }
  if (counts.empty() || counts.back() != n) counts.push_back(n);
  return counts;
}

std::vector<double> StripSumsOf(const std::vector<std::int32_t>& radii) {
  std::vector<double> sums(radii.size(), -1.0);
  StripSums(radii, sums);
  return sums;
}

// The kernels that differ here: the plain loops, and the AVX kernel where
// it is the fastest. Where the fastest is the plain loops, running it as well
// would compute the same sums with the same code again.
std::vector<Kernel> DistinctKernels() {
  if (!strip_sum_testing::IsPortable(Kernel::kFastest)) {
    return {Kernel::kPortable, Kernel::kFastest};
  }
  return {Kernel::kPortable};
}

// Checks every way of computing S(r) against the reference.
void ExpectAllMatchReference(const std::vector<std::int32_t>& radii,
                             bool withLiteral) {
  const std::vector<double> together = StripSumsOf(radii);
  const std::vector<Kernel> kernels = DistinctKernels();
  FallbackCounts counts;
  for (std::size_t k = 0; k < radii.size(); ++k) {
    const std::int32_t radius = radii[k];
    SCOPED_TRACE(testing::Message() << "radius " << radius);
    const double expected = ExpectedStripSum(radius);
    EXPECT_EQ(expected, together[k]);
    for (const Kernel kernel : kernels) {
      EXPECT_EQ(expected, FastStripSum(radius, kernel, counts));
    }
    if (withLiteral) {
      EXPECT_EQ(expected, StripSum(radius));
    }
  }
}

TEST(StripSumTest, NoStripsGiveZero) {
  const std::int32_t radii[] = {1, 0, -1, -1000000,
                                std::numeric_limits<std::int32_t>::min()};
  for (const std::int32_t radius : radii) {
    SCOPED_TRACE(testing::Message() << "radius " << radius);
    FallbackCounts counts;
    for (const double sum : {StripSum(radius), StripSumsOf({radius})[0],
                             FastStripSum(radius, Kernel::kPortable, counts),
                             FastStripSum(radius, Kernel::kFastest, counts)}) {
      EXPECT_EQ(0.0, sum);
      EXPECT_FALSE(std::signbit(sum));
    }
  }
}

TEST(StripSumsTest, EveryRadiusUpTo3000) {
  std::vector<std::int32_t> radii;
  for (std::int32_t radius = 1; radius <= 3000; ++radius) {
    radii.push_back(radius);
  }
  ExpectAllMatchReference(radii, true);
}

TEST(StripSumsTest, LargeRadii) {
  ExpectAllMatchReference(
      {999999, 1000000,
       // around powers of two
       4095, 4096, 4097, 65535, 65536, 65537, 524287, 524288, 524289,
       // primes
       7919, 104729, 999983,
       // many Pythagorean triples, hence many exact roots
       5525, 32045, 160225, 801125},
      false);
  ExpectAllMatchReference({999999, 1000000}, true);
}

// Radii from a generator with a fixed seed: most up to the largest count, a
// third below 5000, where the chain's first strips and the ends of its
// binades weigh more. mt19937's output is the same everywhere.
TEST(StripSumsTest, SeededRandomRadii) {
  std::mt19937 generator(20261222);
  std::vector<std::int32_t> radii;
  for (int k = 0; k < 300; ++k) {
    const std::uint32_t range = k % 3 == 0 ? 5000 : 1000000;
    radii.push_back(static_cast<std::int32_t>(1 + generator() % range));
  }
  ExpectAllMatchReference(radii, false);
}

// The fast evaluation is exact up to 2^24 and hands larger radii to the
// literal chain.
TEST(StripSumsTest, RadiiAroundTheFastLimit) {
  ExpectAllMatchReference({1 << 24, (1 << 24) + 1}, false);
}

TEST(StripSumsTest, DueCountSets) {
  for (const std::int32_t n : {1000000, 123456, 95, 10, 9, 1}) {
    SCOPED_TRACE(testing::Message() << "n " << n);
    const std::vector<std::int32_t> radii = DueCountsAndLast(n);
    const std::vector<double> sums = StripSumsOf(radii);
    for (std::size_t k = 0; k < radii.size(); ++k) {
      SCOPED_TRACE(testing::Message() << "radius " << radii[k]);
      EXPECT_EQ(ExpectedStripSum(radii[k]), sums[k]);
    }
  }
}

TEST(StripSumsTest, AnyOrderAndRepeats) {
  const std::vector<std::int32_t> radii = {3000, 7, 3000, -4, 1, 7, 2999};
  const std::vector<double> sums = StripSumsOf(radii);
  for (std::size_t k = 0; k < radii.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "index " << k);
    EXPECT_EQ(radii[k] < 1 ? 0.0 : ExpectedStripSum(radii[k]), sums[k]);
  }
}

TEST(StripSumsTest, ComputesOnlyWhatBothSpansHold) {
  const std::vector<std::int32_t> radii = {5, 6, 7};
  std::vector<double> shortSums(2, -1.0);
  StripSums(radii, shortSums);
  EXPECT_EQ(std::vector<double>({ExpectedStripSum(5), ExpectedStripSum(6)}),
            shortSums);

  std::vector<double> longSums(4, -1.0);
  StripSums(radii, longSums);
  EXPECT_EQ(std::vector<double>({ExpectedStripSum(5), ExpectedStripSum(6),
                                 ExpectedStripSum(7), -1.0}),
            longSums);

  StripSums({}, longSums);
  EXPECT_EQ(-1.0, longSums[3]);
}

// The radii above reach every way out of the kernel's common path, and the
// common path carries nearly all strips.
TEST(StripSumsTest, FallbacksAreRareButReached) {
  for (const Kernel kernel : DistinctKernels()) {
    SCOPED_TRACE(kernel == Kernel::kPortable ? "portable" : "fastest");
    FallbackCounts counts;
    EXPECT_EQ(ExpectedStripSum(1000000), FastStripSum(1000000, kernel, counts));
    EXPECT_GT(counts.exactRoots, counts.ties);
    EXPECT_GT(counts.ties, 0);
    EXPECT_GT(counts.literalSteps, counts.ties);
    EXPECT_LT(counts.literalSteps, 10000);
    EXPECT_LT(counts.exactRoots, 10000);
    EXPECT_GT(counts.blocks, 0);
  }
}

// Whether the AVX kernel should run here: an x86-64 build with GCC or Clang
// has it, and the processor and the operating system support AVX when
// CPUID reports AVX and OSXSAVE and XCR0 has the SSE and AVX state enabled.
bool AvxExpected() {
#if defined(__x86_64__) && defined(__GNUC__)
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  if ((ecx & bit_AVX) == 0 || (ecx & bit_OSXSAVE) == 0) return false;
  unsigned low = 0;
  unsigned high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  return (low & 6u) == 6u;
#else
  return false;
#endif
}

// A silent fall back to the plain loops on a processor with AVX would still
// give the right sums: the blocks say which kernel ran them.
TEST(StripSumsTest, TheAvxKernelRunsWhereTheProcessorHasAvx) {
  const bool avx = AvxExpected();
  SCOPED_TRACE(avx ? "AVX expected" : "no AVX expected");
  FallbackCounts fastest;
  FallbackCounts portable;
  EXPECT_EQ(ExpectedStripSum(100000),
            FastStripSum(100000, Kernel::kFastest, fastest));
  EXPECT_EQ(ExpectedStripSum(100000),
            FastStripSum(100000, Kernel::kPortable, portable));
  EXPECT_GT(fastest.blocks, 0);
  EXPECT_EQ(avx ? fastest.blocks : 0, fastest.avxBlocks);
  EXPECT_EQ(0, portable.avxBlocks);
  EXPECT_EQ(avx, strip_sum_testing::IsAvx(Kernel::kFastest));
}

// Where the build has a kernel of its own (AVX on the processor, or
// WebAssembly's SIMD), StripSums runs it and not the plain loops.
TEST(StripSumsTest, AVectorKernelRunsWhereTheBuildHasOne) {
#if defined(__wasm_simd128__)
  const bool expected = true;
#else
  const bool expected = AvxExpected();
#endif
  EXPECT_EQ(expected, !strip_sum_testing::IsPortable(Kernel::kFastest));
  EXPECT_TRUE(strip_sum_testing::IsPortable(Kernel::kPortable));
}

}  // namespace
}  // namespace torvex

// The strip sums of the Japanese method at the largest count: the literal
// chain for the count alone (the run without printout) against StripSums over
// every count that gets a progress line plus the count (the run with it),
// and the block kernels against each other.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "methods/progress.h"
#include "numerics/strip_sum.h"
#include "testing/strip_sum_probe.h"

namespace torvex {
namespace {

constexpr std::int32_t kLargestCount = 1'000'000;

// The radii the Japanese method sums with printout: every count that gets
// a progress line, and n.
std::vector<std::int32_t> DueCountsAndLast(std::int32_t n) {
  std::vector<std::int32_t> counts = ProgressLineCounts(n);
  if (counts.empty() || counts.back() != n) counts.push_back(n);
  return counts;
}

void StripSumLiteral(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(StripSum(kLargestCount));
}
BENCHMARK(StripSumLiteral)->Unit(benchmark::kMillisecond);

// Reports the time per strip as well.
void SumsOf(benchmark::State& state, const std::vector<std::int32_t>& radii) {
  std::vector<double> sums(radii.size());
  double strips = 0.0;
  for (const std::int32_t radius : radii) strips += radius;
  for (auto _ : state) {
    StripSums(radii, sums);
    benchmark::DoNotOptimize(sums.data());
    benchmark::ClobberMemory();
  }
  state.counters["per_strip"] =
      benchmark::Counter(strips, benchmark::Counter::kIsIterationInvariantRate |
                                     benchmark::Counter::kInvert);
}

void StripSumsDueCounts(benchmark::State& state) {
  SumsOf(state, DueCountsAndLast(kLargestCount));
}
BENCHMARK(StripSumsDueCounts)->Unit(benchmark::kMillisecond);

void StripSumsCountAlone(benchmark::State& state) {
  SumsOf(state, {kLargestCount});
}
BENCHMARK(StripSumsCountAlone)->Unit(benchmark::kMillisecond);

// The two kernels in the same harness, over the same counts: the plain
// loops every platform builds, and the fastest this processor runs (the
// label says whether that is the AVX kernel). Both are compiled as
// StripSums is, without the counts.
void StripSumsDueCountsWith(benchmark::State& state,
                            strip_sum_testing::Kernel kernel) {
  const std::vector<std::int32_t> radii = DueCountsAndLast(kLargestCount);
  for (auto _ : state) {
    for (const std::int32_t radius : radii) {
      benchmark::DoNotOptimize(strip_sum_testing::FastStripSum(radius, kernel));
    }
  }
  state.SetLabel(strip_sum_testing::IsAvx(kernel) ? "avx" : "plain loops");
}
BENCHMARK_CAPTURE(StripSumsDueCountsWith, Portable,
                  strip_sum_testing::Kernel::kPortable)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StripSumsDueCountsWith, Fastest,
                  strip_sum_testing::Kernel::kFastest)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvex

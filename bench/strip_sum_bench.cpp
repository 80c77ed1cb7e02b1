// The strip sums of the Japanese method at the largest count: the literal
// chain for the count alone (the run without printout) against StripSums over
// every count that gets a progress line plus the count (the run with it),
// and the block kernels against each other, there and over every radius up
// to a bound.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "methods/progress.h"
#include "numerics/strip_sum.h"
#include "numerics/strip_sum_blocks.h"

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

// The block kernels side by side over the same radii: the hand-written AVX
// one (x86-64 processors with AVX), the plain loops as every build compiles
// them, and, for comparison only, the same plain loops compiled once more
// for AVX2 and chosen when the processor has it (function multiversioning).
// All run as StripSums runs them, without the counts. Each benchmark first
// checks that its kernel gives the plain loops' sums, bit for bit.
#if defined(TORVEX_AVX_BLOCK) && defined(__linux__)
#define TORVEX_MULTIVERSIONED_BLOCK 1
// flatten puts the loops themselves into each clone, compiled for its
// target.
__attribute__((target_clones("avx2", "default"), flatten)) void
MultiversionedBlock(const strip_sum_blocks::BlockArgs& args) {
  strip_sum_blocks::PortableBlock(args);
}
#endif

double SumWith(std::int32_t radius, strip_sum_blocks::BlockKernel kernel) {
  return strip_sum_blocks::FastChain<strip_sum_blocks::NoCounts>(radius, kernel,
                                                                 nullptr);
}

void RadiiWith(benchmark::State& state, const std::vector<std::int32_t>& radii,
               strip_sum_blocks::BlockKernel kernel) {
  double strips = 0.0;
  for (const std::int32_t radius : radii) {
    strips += radius;
    if (SumWith(radius, kernel) !=
        SumWith(radius, strip_sum_blocks::kPortableKernel)) {
      state.SkipWithError("a sum differs from the plain loops'");
      return;
    }
  }
  for (auto _ : state) {
    for (const std::int32_t radius : radii) {
      benchmark::DoNotOptimize(SumWith(radius, kernel));
    }
  }
  state.counters["per_strip"] =
      benchmark::Counter(strips, benchmark::Counter::kIsIterationInvariantRate |
                                     benchmark::Counter::kInvert);
}

// Every radius from 1 to the argument: the short chains, where the literal
// steps at the start weigh more, as well as the long ones.
std::vector<std::int32_t> EveryRadiusUpTo(std::int32_t largest) {
  std::vector<std::int32_t> radii;
  for (std::int32_t radius = 1; radius <= largest; ++radius) {
    radii.push_back(radius);
  }
  return radii;
}

void StripSumsDueCountsWith(benchmark::State& state,
                            strip_sum_blocks::BlockKernel kernel) {
  RadiiWith(state, DueCountsAndLast(kLargestCount), kernel);
}

void StripSumsEveryRadiusWith(benchmark::State& state,
                              strip_sum_blocks::BlockKernel kernel) {
  RadiiWith(state, EveryRadiusUpTo(static_cast<std::int32_t>(state.range(0))),
            kernel);
}

constexpr std::int64_t kSweptRadii = 20'000;

BENCHMARK_CAPTURE(StripSumsDueCountsWith, Portable,
                  strip_sum_blocks::kPortableKernel)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StripSumsEveryRadiusWith, Portable,
                  strip_sum_blocks::kPortableKernel)
    ->Arg(kSweptRadii)
    ->Unit(benchmark::kMillisecond);
#if defined(TORVEX_AVX_BLOCK)
BENCHMARK_CAPTURE(StripSumsDueCountsWith, Avx, strip_sum_blocks::kAvxKernel)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StripSumsEveryRadiusWith, Avx, strip_sum_blocks::kAvxKernel)
    ->Arg(kSweptRadii)
    ->Unit(benchmark::kMillisecond);
#endif
#if defined(TORVEX_MULTIVERSIONED_BLOCK)
BENCHMARK_CAPTURE(StripSumsDueCountsWith, Multiversioned,
                  strip_sum_blocks::BlockKernel{MultiversionedBlock, false,
                                                false})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StripSumsEveryRadiusWith, Multiversioned,
                  strip_sum_blocks::BlockKernel{MultiversionedBlock, false,
                                                false})
    ->Arg(kSweptRadii)
    ->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace torvex

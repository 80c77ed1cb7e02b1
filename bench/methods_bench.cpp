// The estimators at their largest count, with and without intermediate
// printout, writing into a sink that discards everything.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "console/byte_stream.h"
#include "console/record_output.h"
#include "numerics/degrees.h"
#include "numerics/extended.h"
#include "methods/methods.h"
#include "methods/random.h"
#include "numerics/trig.h"
#include "testing/needle_chain.h"

namespace torvex {
namespace {

constexpr std::int32_t kLargestCount = 1'000'000;

class DiscardSink final : public ByteSink {
 public:
  int Write(std::string_view bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    return 0;
  }
};

// Argument: the printout flag.
void Method(benchmark::State& state, MethodEntry method, MethodId id) {
  DiscardSink sink;
  RecordOutput out(sink);
  const MethodCall call{out, ChoiceFor(id), state.range(0) != 0, kLargestCount};
  for (auto _ : state) method(call);
}

BENCHMARK_CAPTURE(Method, 1_euler, EulersMethod, MethodId::kEulerSeries)
    ->ArgName("printout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Method, 3_japanese, JapaneseMethod, MethodId::kJapaneseMethod)
    ->ArgName("printout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Method, 4_gregory, GregoryMethod, MethodId::kGregorySeries)
    ->ArgName("printout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Method, 5_polygons, InscribedCircumscribedMethod,
                  MethodId::kPolygons)
    ->ArgName("printout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Method, 6_monte_carlo, MonteCarloMethod,
                  MethodId::kMonteCarlo)
    ->ArgName("printout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Method, 7_brouncker, BrounckerMethod, MethodId::kBrouncker)
    ->ArgName("printout")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// Choice 2, the one-step method, for scale against choice 5.
void ArctanIdentity(benchmark::State& state) {
  DiscardSink sink;
  RecordOutput out(sink);
  const MethodCall call{out, ChoiceFor(MethodId::kArctanIdentity), false, 0};
  for (auto _ : state) ArctanMethod(call);
}
BENCHMARK(ArctanIdentity)->Unit(benchmark::kMicrosecond);

// A million throws as the plain loop makes them, with the angle conversion
// and the sine on every throw, against choice 6 above.
void MonteCarloWithSineEveryThrow(benchmark::State& state) {
  for (auto _ : state) {
    RandomGenerator generator;
    generator.SeedRandom(0);
    std::int32_t crossings = 0;
    for (std::int32_t k = 1; k <= kLargestCount; ++k) {
      const float r1 = DrawRandom(generator);
      const double degrees = static_cast<double>(Extended{r1} * 180.0);
      const double radians = DegreesToRadians(degrees);
      const float r2 = DrawRandom(generator);
      const double x = static_cast<double>(2.0 / 2.0 * Extended{r2});
      const double h = static_cast<double>(Sin(radians) * 1.0 * 0.5);
      if (x <= h) ++crossings;
    }
    benchmark::DoNotOptimize(crossings);
  }
}
BENCHMARK(MonteCarloWithSineEveryThrow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvex

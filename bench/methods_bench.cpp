// Every choice of the method registry at its largest count, with and
// without intermediate printout, writing into a sink that discards
// everything; and the plain needle loop for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/byte_stream.h"
#include "console/record_output.h"
#include "main/method_registry.h"
#include "menu/menu_choices.h"
#include "menu/method_call.h"
#include "methods/random.h"
#include "numerics/degrees.h"
#include "numerics/extended.h"
#include "numerics/trig.h"
#include "testing/needle_chain.h"

namespace torvex {
namespace {

class DiscardSink final : public ByteSink {
 public:
  int Write(std::string_view bytes) override {
    // Marks the bytes as used, so the compiler can't drop the work of producing them although
    // nothing is written.
    benchmark::DoNotOptimize(bytes.data());
    return 0;
  }
};

// A benchmark's name: the choice's number and its printed name in lower
// case, words joined by _ ("1_eulers_method").
std::string BenchName(const MenuChoice& choice) {
  std::string name = std::to_string(choice.Number()) + "_";
  for (const char c : choice.TrimmedName()) {
    const bool letter = c >= 'A' && c <= 'Z';
    if (letter || (c >= '0' && c <= '9')) {
      name.push_back(letter ? static_cast<char>(c - 'A' + 'a') : c);
    } else if (name.back() != '_') {
      name.push_back('_');
    }
  }
  return name;
}

// One run of the row's method as the program calls it, at its largest
// count (none for a choice that takes no count).
void Method(benchmark::State& state, const MethodRow* row, bool printout) {
  DiscardSink sink;
  RecordOutput out(sink);
  const MenuChoice& choice = *row->choice;
  const MethodCall call{out, choice, printout,
                        choice.count ? choice.count->maximum : 0};
  for (auto _ : state) row->entry(call);
}

// Every choice of the registry, with and without intermediate printout where
// the dialogue asks about it.
[[maybe_unused]] const bool kEveryChoiceRegistered = [] {
  for (const MethodRow& row : kMethods) {
    const std::string name = "Method/" + BenchName(*row.choice);
    if (row.choice->asksPrintout) {
      for (const bool printout : {false, true}) {
        benchmark::RegisterBenchmark(
            (name + (printout ? "/printout:1" : "/printout:0")).c_str(), Method,
            &row, printout)
            ->Unit(benchmark::kMicrosecond);
      }
    } else {
      benchmark::RegisterBenchmark(name.c_str(), Method, &row, false)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

// A million throws as the plain loop makes them, with the angle conversion
// and the sine on every throw, against choice 6 above.
void MonteCarloWithSineEveryThrow(benchmark::State& state) {
  constexpr std::int32_t kThrows =
      ChoiceFor(MethodId::kMonteCarlo).count->maximum;
  for (auto _ : state) {
    RandomGenerator generator;
    generator.SeedRandom(0);
    std::int32_t crossings = 0;
    for (std::int32_t k = 1; k <= kThrows; ++k) {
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

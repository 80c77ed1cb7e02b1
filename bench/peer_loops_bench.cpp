// The estimators' loops at the largest count, with the type of every
// intermediate step as the parameter: the x87's long double (the native
// build on x86), the software extended type, and binary128 (on x86-64
// __float128, libgcc's software arithmetic), which is what a straight port
// of the loops computes where long double is binary128 (aarch64, RISC-V,
// s390x). Each loop is written as the program writes it; each benchmark's
// label is the estimate as the program prints it (F20.15), so the digits of
// the three types stand side by side.
//
// This file is also built with TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY=0: that
// program runs the software type on its 64-bit-halves path beside the same
// peers.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "numerics/soft_extended.h"

namespace torvex {
namespace {

constexpr std::int32_t kLargestCount = 1'000'000;

#if LDBL_MANT_DIG == 64
#define TORVEX_BENCH_X87 1
long double RootOf(long double x) { return __builtin_sqrtl(x); }
#endif

#if defined(__SIZEOF_FLOAT128__)
#define TORVEX_BENCH_BINARY128 1
__extension__ typedef __float128 Binary128;
Binary128 RootOf(Binary128 x) { return __builtin_sqrtf128(x); }
#endif

SoftExtended RootOf(SoftExtended x) { return Sqrt(x); }

// src/methods/euler.cpp: k counted in the wide type, the sum stored.
template <typename Real>
double Euler(std::int32_t n) {
  double sum = 0.0;
  Real k = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    k = k + 1.0;
    sum = static_cast<double>(Real{1.0} / (k * k) + Real{sum});
  }
  return static_cast<double>(RootOf(Real{sum} * 6.0));
}

// src/methods/gregory.cpp.
template <typename Real>
double Gregory(std::int32_t n) {
  double sum = 0.0;
  Real sign = -1.0;
  Real denominator = -1.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    denominator = Real{2.0} + denominator;
    sign = -sign;
    sum = static_cast<double>(sign / denominator + Real{sum});
  }
  return static_cast<double>(Real{sum} * 4.0);
}

// src/methods/brouncker.cpp: the deepest level first, one level up per
// pass while K > 1.
template <typename Real>
double Brouncker(std::int32_t n) {
  double k = 2.0 * n - 1.0;
  double f = static_cast<double>(Real{k} * k / 2.0 + 2.0);
  do {
    f = static_cast<double>(Real{k} * k / Real{f} + 2.0);
    k = static_cast<double>(Real{k} - 2.0);
  } while (k > 1.0);
  return static_cast<double>(Real{4.0} / (Real{1.0} / Real{f} + 1.0));
}

// The Japanese method's literal chain of strips (the program sums them in
// blocks, bit for bit the same, src/numerics/strip_sum.cpp): a square root
// on every strip.
template <typename Real>
double Japanese(std::int32_t n) {
  const Real nn = static_cast<Real>(n) * static_cast<Real>(n);
  double sum = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    const Real ii = static_cast<Real>(i) * static_cast<Real>(i);
    sum = static_cast<double>(RootOf(nn - ii) + Real{sum});
  }
  return static_cast<double>(Real{4.0} / static_cast<Real>(n) /
                             static_cast<Real>(n) * Real{sum});
}

// The F20.15 field of a value in [0, 10): 15 decimals, right-aligned.
std::string Printed(double estimate) {
  char field[32];
  std::snprintf(field, sizeof field, "%20.15f", estimate);
  return field;
}

using LoopFunction = double (*)(std::int32_t);

void Loop(benchmark::State& state, LoopFunction loop) {
  double estimate = 0.0;
  for (auto _ : state) {
    estimate = loop(kLargestCount);
    benchmark::DoNotOptimize(estimate);
  }
  state.SetLabel(Printed(estimate));
}

void Register(const std::string& name, LoopFunction loop) {
  benchmark::RegisterBenchmark(name.c_str(), Loop, loop)
      ->Unit(benchmark::kMillisecond);
}

// One method's loop in each type, side by side; `pick` maps a value of the
// type to the loop's instance for it.
template <typename PickLoop>
void RegisterPeers(const std::string& method, PickLoop pick) {
#if defined(TORVEX_BENCH_X87)
  Register(method + "/x87", pick(0.0L));
#endif
#if TORVEX_SOFT_EXTENDED_WIDE_MULTIPLY
  Register(method + "/soft_int128", pick(SoftExtended{}));
#else
  Register(method + "/soft_halves", pick(SoftExtended{}));
#endif
#if defined(TORVEX_BENCH_BINARY128)
  Register(method + "/binary128", pick(Binary128{}));
#endif
}

const bool kRegistered = [] {
  RegisterPeers("Euler", [](auto real) { return &Euler<decltype(real)>; });
  RegisterPeers("Gregory", [](auto real) { return &Gregory<decltype(real)>; });
  RegisterPeers("Brouncker",
                [](auto real) { return &Brouncker<decltype(real)>; });
  RegisterPeers("Japanese",
                [](auto real) { return &Japanese<decltype(real)>; });
  return true;
}();

}  // namespace
}  // namespace torvex

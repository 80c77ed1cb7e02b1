#include "console/record_format.h"
#include "methods/methods.h"
#include "numerics/extended.h"
#include "numerics/trig.h"

namespace torvex {
namespace {

constexpr RecordFormat ArctanResultLayout =
    "(/, 1X, 'Method 2', 1X, A, /, "
    "1X, '***THIS IS A DIRECT METHOD OF CALC PI TO COMPUTER', "
    "' ACCURACY***', /, "
    "1X, 'FOR 4*ATAN(1.0), PI IS ', F20.15)";

}  // namespace

void ArctanMethod(const MethodCall& call) {
  const auto estimate = static_cast<double>(AtanOfOne() * 4.0);
  // The layout holds the number, "Method 2", as text.
  call.out.WriteStatement(ArctanResultLayout, call.choice.TrimmedName(),
                          estimate);
}

}  // namespace torvex

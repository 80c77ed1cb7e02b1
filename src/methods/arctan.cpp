#include <cmath>

#include "console/record_format.h"
#include "methods/extended.h"
#include "methods/methods.h"

namespace torvex {
namespace {

constexpr RecordFormat ArctanResultLayout =
    "(/, 1X, 'Method 2', 1X, A, /, "
    "1X, '***THIS IS A DIRECT METHOD OF CALC PI TO COMPUTER', "
    "' ACCURACY***', /, "
    "1X, 'FOR 4*ATAN(1.0), PI IS ', F20.15)";

}  // namespace

void ArctanMethod(const MethodCall& call) {
  const auto estimate = static_cast<double>(std::atan(Extended{1.0L}) * 4.0L);
  call.out.WriteStatement(ArctanResultLayout,
                          {TrimmedName(kArctanIdentity), estimate});
}

}  // namespace torvex

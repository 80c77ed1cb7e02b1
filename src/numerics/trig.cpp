// Sin and Tan: the levels of trig_levels.h tried in turn, from the coarsest,
// until one settles the rounding.
#include "numerics/trig.h"

#include <cassert>
#include <cstdlib>
#include <optional>

#include "numerics/trig_levels.h"

namespace torvex {
namespace {

template <bool kTangent>
Extended EvaluateToTheEnd(double x) {
  for (const trig_levels::Evaluation evaluate :
       trig_levels::kLevels<kTangent>) {
    if (const std::optional<Extended> result = evaluate(x)) return *result;
  }
  // Not reached for any argument the program passes, each of which the
  // tests evaluate; elsewhere only within 2^-1997 of a rounding boundary
  // (Claim 9 of trig_levels.h).
  std::abort();
}

}  // namespace

Extended Sin(double x) {
  assert(trig_levels::InSinDomain(x));
  return EvaluateToTheEnd<false>(x);
}

Extended Tan(double x) {
  assert(trig_levels::InTanDomain(x));
  return EvaluateToTheEnd<true>(x);
}

Extended AtanOfOne() {
  return ComposeExtended({false, 0xC90FDAA22168C235, -64});
}

}  // namespace torvex

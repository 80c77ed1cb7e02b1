#include "methods/polygons.h"

#include "console/record_format.h"
#include "methods/methods.h"
#include "methods/progress.h"
#include "numerics/degrees.h"
#include "numerics/extended.h"
#include "numerics/trig.h"

namespace torvex {
namespace {

// No blank between the name and 'FOR '.
constexpr RecordFormat PolygonResultLayout =
    "(/, 1X, 'Method ', I2, 1X, A, 'FOR ', I10, ' TERMS', /, "
    "1X, 'INSCRIBED CIRCLE EST OF PI IS ', F20.15, /, "
    "1X, 'CIRCUMSCRIBED CIRCLE EST OF PI IS ', F20.15)";

constexpr std::int32_t kFirstSides = 3;
constexpr double kRadius = 1.0;

// The printed labels name the circle, not the polygon: the circle is
// inscribed in the polygon around it and circumscribed about the one inside
// it. So "PI(INSCR)= " and "INSCRIBED CIRCLE EST OF PI IS" show the tangent
// estimate, "PI(CIRCUM)= " and "CIRCUMSCRIBED CIRCLE EST OF PI IS" the sine
// estimate. Both layouts take the labelled pair in this order.
struct LabelledEstimates {
  double inscribedCircle = 0.0;
  double circumscribedCircle = 0.0;
};

LabelledEstimates ByLabel(const PolygonEstimates& estimates) {
  return {estimates.tangentEstimate, estimates.sineEstimate};
}

}  // namespace

PolygonEstimates PolygonEstimatesFor(std::int32_t sides) {
  const Extended n = sides;
  const Extended r = kRadius;
  const double degrees = static_cast<double>(180.0 / n);
  const double radians = DegreesToRadians(degrees);
  return {
      static_cast<double>(Tan(radians) * r * 2.0 * n / r / 2.0),
      static_cast<double>(Sin(radians) * r * 2.0 * n / r / 2.0),
  };
}

// Step s of the run is the polygon of s + 2 sides. Each step's estimates
// depend on its side count alone, so only the steps whose progress line is
// printed, and the last, are computed.
void InscribedCircumscribedMethod(const MethodCall& call) {
  const std::int32_t n = call.termCount;
  // Count entry lets no count below 3 through; if one comes anyway, no step
  // is made and both estimates show 0.0.
  LabelledEstimates last;
  if (n >= kFirstSides) {
    if (call.showProgress) {
      for (const std::int32_t step :
           ProgressLineCounts(n - (kFirstSides - 1))) {
        const LabelledEstimates shown =
            ByLabel(PolygonEstimatesFor(step + (kFirstSides - 1)));
        WriteProgressLine(
            call, step,
            ProgressLine::TwoEstimates(shown.inscribedCircle,
                                       shown.circumscribedCircle));
      }
    }
    last = ByLabel(PolygonEstimatesFor(n));
  }
  call.out.WriteStatement(PolygonResultLayout, call.choice.Number(),
                          call.choice.TrimmedName(), n, last.inscribedCircle,
                          last.circumscribedCircle);
}

}  // namespace torvex

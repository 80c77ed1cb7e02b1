// The two estimates of the inscribed and circumscribed polygon method.
#ifndef TORVEX_METHODS_POLYGONS_H_
#define TORVEX_METHODS_POLYGONS_H_

#include <cstdint>

namespace torvex {

struct PolygonEstimates {
  double inscribed = 0.0;      // from the tangent: above pi
  double circumscribed = 0.0;  // from the sine: below pi
};

// Both estimates for a polygon of `sides` sides (3 or more) on a circle of
// radius 1: the angle 180.0 / sides is stored in degrees and converted by
// DegreesToRadians, then tan(angle) * R * 2.0 * sides / R / 2.0 is one
// extended chain rounded once, and the same with sin. 4 sides give an
// inscribed estimate of 4.0, 6 sides a circumscribed one of 3.0.
PolygonEstimates PolygonEstimatesFor(std::int32_t sides);

}  // namespace torvex

#endif  // TORVEX_METHODS_POLYGONS_H_

// The two estimates of the inscribed and circumscribed polygon method.
#ifndef TORVEX_METHODS_POLYGONS_H_
#define TORVEX_METHODS_POLYGONS_H_

#include <cstdint>

namespace torvex {

// The perimeter estimates of the regular polygons of one side count on a
// circle of radius 1.
struct PolygonEstimates {
  double tangentEstimate = 0.0;  // the polygon around the circle: above pi
  double sineEstimate = 0.0;     // the polygon inside the circle: below pi
};

// Both estimates for a polygon of `sides` sides (3 or more) on a circle of
// radius 1: the angle 180.0 / sides is stored in degrees and converted by
// DegreesToRadians, then tan(angle) * R * 2.0 * sides / R / 2.0 is one
// extended chain rounded once, and the same with sin. 4 sides give a
// tangent estimate of 4.0, 6 sides a sine estimate of 3.0.
PolygonEstimates PolygonEstimatesFor(std::int32_t sides);

}  // namespace torvex

#endif  // TORVEX_METHODS_POLYGONS_H_

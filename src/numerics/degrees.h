// Angle conversion through degrees, shared by the polygons and the needles.
#ifndef TORVEX_NUMERICS_DEGREES_H_
#define TORVEX_NUMERICS_DEGREES_H_

namespace torvex {

// degrees / 180.0 * pi as one extended chain, rounded to double once, with
// pi = 4 * atan(1.0) stored as a double. 180.0 gives that stored pi; 90.0
// gives half of it.
double DegreesToRadians(double degrees);

}  // namespace torvex

#endif  // TORVEX_NUMERICS_DEGREES_H_

#include "numerics/degrees.h"

#include "numerics/extended.h"
#include "numerics/trig.h"

namespace torvex {

double DegreesToRadians(double degrees) {
  // Formed once: the value is the same on every call.
  static const double kPi = static_cast<double>(AtanOfOne() * 4.0);
  return static_cast<double>(Extended{degrees} / 180.0 * Extended{kPi});
}

}  // namespace torvex

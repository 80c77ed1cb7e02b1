#include "methods/degrees.h"

#include <cmath>

#include "methods/extended.h"

namespace torvex {

double DegreesToRadians(double degrees) {
  // Formed once: the value is the same on every call.
  static const double kPi = static_cast<double>(std::atan(1.0L) * 4.0L);
  return static_cast<double>(Extended{degrees} / 180.0L * Extended{kPi});
}

}  // namespace torvex

// Reference values for the golden transcripts: the estimators' loops written
// out pass by pass in native x87 long double, with a store to double exactly
// where a loop keeps a value. Shares no code with the program.
//
// Reads one run per line on standard input:
//   euler COUNT SHOW | arctan | japanese COUNT SHOW | gregory COUNT SHOW |
//   polygons COUNT SHOW | montecarlo COUNT SHOW SEED | brouncker COUNT SHOW
// SHOW is 1 for intermediate printout. For each run it writes
//   run LINE-AS-READ
//   line COUNT [VALUE [VALUE]]   one per progress line printed
//   crossings N                  Monte Carlo only
//   result VALUE [VALUE]
//   end
// with every value a double in C99 hex form (%a), which reads back exactly.
// Each step runs in long double; Store marks where a value is kept in a
// double.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <sstream>
#include <string>

namespace {

using Real = long double;

// The progress report's counters, advanced once per pass: true when the
// pass prints a line.
struct Report {
  std::int32_t callCount = 0;
  std::int32_t printInterval = 0;
  std::int32_t linesAtInterval = 0;

  bool Count() {
    if (callCount < 0) callCount = 0;
    if (printInterval < 10) printInterval = 10;
    if (linesAtInterval < 1) linesAtInterval = 1;
    ++callCount;
    if (callCount % printInterval != 0) return false;
    ++linesAtInterval;
    if (linesAtInterval == 10) {
      linesAtInterval = 1;
      printInterval *= 10;
    }
    return true;
  }
};

void Line(std::int32_t count) { std::printf("line %d\n", count); }
void Line(std::int32_t count, double value) {
  std::printf("line %d %a\n", count, value);
}
void Line(std::int32_t count, double first, double second) {
  std::printf("line %d %a %a\n", count, first, second);
}

// A value kept in a double variable: the one rounding of a step.
double Store(Real value) { return static_cast<double>(value); }
// A stored value, or a count, as an operand of a step.
Real Wide(double value) { return static_cast<Real>(value); }
Real Wide(std::int32_t value) { return static_cast<Real>(value); }

void Euler(std::int32_t n, bool show) {
  Report report;
  double sum = 0.0;
  double estimate = 0.0;
  for (std::int32_t k = 1; k <= n; ++k) {
    sum = Store(Wide(sum) + 1.0L / (Wide(k) * Wide(k)));
    if (show) {
      estimate = Store(sqrtl(Wide(sum) * 6.0L));
      if (report.Count()) Line(report.callCount, estimate);
    }
    if (k == std::numeric_limits<std::int32_t>::max()) break;
  }
  estimate = Store(sqrtl(Wide(sum) * 6.0L));
  std::printf("result %a\n", estimate);
}

void Arctan() {
  const double estimate = Store(atanl(1.0L) * 4.0L);
  std::printf("result %a\n", estimate);
}

// sqrt(r*r - 1*1) + ... + sqrt(r*r - r*r), each addition stored.
double StripSum(std::int32_t r) {
  double sum = 0.0;
  for (std::int32_t j = 1; j <= r; ++j) {
    sum = Store(Wide(sum) + sqrtl(Wide(r) * Wide(r) - Wide(j) * Wide(j)));
  }
  return sum;
}

// 4 / r / r * sum, one chain; a run with no strip has the estimate 0.
double JapaneseEstimate(std::int32_t r, double sum) {
  if (r < 1) return 0.0;
  return Store(4.0L / Wide(r) / Wide(r) * Wide(sum));
}

// The inner sum of a pass only shows on the lines printed, and it is the
// strip sum for that radius, so it is formed only for those passes.
void Japanese(std::int32_t n, bool show) {
  Report report;
  double sum = 0.0;
  for (std::int32_t i = 1; i <= n; ++i) {
    sum = Store(Wide(sum) + sqrtl(Wide(n) * Wide(n) - Wide(i) * Wide(i)));
    if (show && report.Count()) {
      Line(report.callCount, JapaneseEstimate(i, StripSum(i)));
    }
    if (i == std::numeric_limits<std::int32_t>::max()) break;
  }
  std::printf("result %a\n", JapaneseEstimate(n, sum));
}

void Gregory(std::int32_t n, bool show) {
  Report report;
  double sum = 0.0;
  double sign = -1.0;
  double denominator = -1.0;
  double estimate = 0.0;
  for (std::int32_t k = 1; k <= n; ++k) {
    denominator = Store(2.0L + Wide(denominator));
    sign = Store(-Wide(sign));
    sum = Store(Wide(sign) / Wide(denominator) + Wide(sum));
    if (show) {
      estimate = Store(Wide(sum) * 4.0L);
      if (report.Count()) Line(report.callCount, estimate);
    }
    if (k == std::numeric_limits<std::int32_t>::max()) break;
  }
  estimate = Store(Wide(sum) * 4.0L);
  std::printf("result %a\n", estimate);
}

// Degrees / 180 * pi in one chain, pi being 4 * atan(1) stored.
double DegreesToRadians(double degrees) {
  const double pi = Store(4.0L * atanl(1.0L));
  return Store(Wide(degrees) / 180.0L * Wide(pi));
}

void Polygons(std::int32_t n, bool show) {
  Report report;
  const double r = 1.0;
  double inscribed = 0.0;
  double circumscribed = 0.0;
  for (std::int32_t sides = 3; sides <= n; ++sides) {
    const double degrees = Store(180.0L / Wide(sides));
    const double radians = DegreesToRadians(degrees);
    // Side, perimeter and estimate in one chain, left to right.
    inscribed = Store(tanl(Wide(radians)) * Wide(r) * 2.0L * Wide(sides) /
                      Wide(r) / 2.0L);
    circumscribed = Store(sinl(Wide(radians)) * Wide(r) * 2.0L * Wide(sides) /
                          Wide(r) / 2.0L);
    if (show && report.Count()) {
      Line(report.callCount, inscribed, circumscribed);
    }
    if (sides == std::numeric_limits<std::int32_t>::max()) break;
  }
  std::printf("result %a %a\n", inscribed, circumscribed);
}

// The 32-bit linear congruential generator, 15 bits per draw.
struct Generator {
  std::uint32_t state = 0;

  float Draw() {
    state = state * 214013u + 2531011u;
    const std::uint32_t k = (state >> 16) & 0x7FFFu;
    return static_cast<float>(k) / 32768.0f;
  }
};

double Buffon(std::int32_t crossings, std::int32_t throws, double length,
              double spacing) {
  if (throws <= 0 || crossings <= 0) return 0.0;
  const double p = Store(Wide(crossings) / Wide(throws));
  return Store(Wide(length) * 2.0L / (Wide(spacing) * Wide(p)));
}

void MonteCarlo(std::int32_t n, bool show, std::uint16_t seed) {
  Report report;
  Generator generator{seed};
  const double length = 1.0;
  const double spacing = 2.0;
  std::int32_t crossings = 0;
  std::int32_t throws = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    const float r1 = generator.Draw();
    const double degrees = Store(static_cast<Real>(r1) * 180.0L);
    const double radians = DegreesToRadians(degrees);
    const float r2 = generator.Draw();
    const double x = Store(Wide(spacing) / 2.0L * static_cast<Real>(r2));
    const double h = Store(sinl(Wide(radians)) * Wide(length) * 0.5L);
    if (x <= h) ++crossings;
    ++throws;
    if (show && report.Count()) {
      Line(report.callCount, Buffon(crossings, throws, length, spacing));
    }
    if (k == std::numeric_limits<std::int32_t>::max()) break;
  }
  std::printf("crossings %d\n", crossings);
  std::printf("result %a\n", Buffon(crossings, throws, length, spacing));
}

void Brouncker(std::int32_t n, bool show) {
  Report report;
  // 2n - 1 wraps modulo 2^32, as the 32-bit count does.
  const std::uint32_t wrapped = 2u * static_cast<std::uint32_t>(n) - 1u;
  double k = static_cast<std::int32_t>(wrapped);
  double f = Store(Wide(k) * Wide(k) / 2.0L + 2.0L);
  do {
    f = Store(Wide(k) * Wide(k) / Wide(f) + 2.0L);
    if (show && report.Count()) Line(report.callCount);
    k = Store(Wide(k) - 2.0L);
  } while (k > 1.0);  // stops once K <= 1
  const double estimate = Store(4.0L / (1.0L / Wide(f) + 1.0L));
  std::printf("result %a\n", estimate);
}

// The x87 format with its 64-bit significand, rounding to nearest, and the
// precision control at 64 bits (1 + 2^-63 must survive an addition).
bool ExtendedIsNative() {
  if (LDBL_MANT_DIG != 64 || std::numeric_limits<long double>::digits != 64) {
    return false;
  }
  volatile Real one = 1.0L;
  volatile Real tiny = 0x1p-63L;
  volatile Real half = 0x1p-64L;
  const Real up = one + tiny;
  const Real tie = one + half;  // halfway: ties to even gives 1
  return up != 1.0L && tie == 1.0L;
}

bool Run(const std::string& request) {
  std::istringstream in(request);
  std::string method;
  in >> method;
  long long count = 0;
  int show = 0;
  if (method != "arctan" && !(in >> count >> show)) return false;
  if (count < std::numeric_limits<std::int32_t>::min() ||
      count > std::numeric_limits<std::int32_t>::max() ||
      (show != 0 && show != 1)) {
    return false;
  }
  const auto n = static_cast<std::int32_t>(count);
  std::printf("run %s\n", request.c_str());
  if (method == "euler") {
    Euler(n, show == 1);
  } else if (method == "arctan") {
    Arctan();
  } else if (method == "japanese") {
    Japanese(n, show == 1);
  } else if (method == "gregory") {
    Gregory(n, show == 1);
  } else if (method == "polygons") {
    Polygons(n, show == 1);
  } else if (method == "montecarlo") {
    int seed = -1;
    if (!(in >> seed) || seed < 0 || seed > 0xFFFF) return false;
    MonteCarlo(n, show == 1, static_cast<std::uint16_t>(seed));
  } else if (method == "brouncker") {
    Brouncker(n, show == 1);
  } else {
    return false;
  }
  std::printf("end\n");
  return true;
}

}  // namespace

int main() {
  if (!ExtendedIsNative()) {
    std::fprintf(stderr,
                 "literal_loops: long double here is not the x87 format with "
                 "a 64-bit significand and round to nearest; the reference "
                 "values cannot be computed on this machine\n");
    return 2;
  }
  std::string request;
  while (std::getline(std::cin, request)) {
    if (request.empty()) continue;
    if (!Run(request)) {
      std::fflush(stdout);
      std::fprintf(stderr, "literal_loops: bad request: %s\n", request.c_str());
      return 1;
    }
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}

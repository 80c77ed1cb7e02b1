// Reference strip sums for the tests' large radii: the Japanese method's
// inner loop written out in native x87 long double, the sum stored to double
// after every addition. Shares no code with the program.
//
//   strip_sums FILE [RADIUS...]   rewrites FILE with the sums of the radii
//                                 it holds and of the radii given
//   strip_sums --check FILE       exits 0 when FILE holds exactly what
//                                 strip_sums FILE writes: its radii, each
//                                 with the sum the loop gives
//
// FILE holds comment lines starting with '#' and one line per radius:
// the radius in decimal and the sum's IEEE double bits in 16 hex digits,
// in increasing order of radius. The committed file is
// src/numerics/strip_sum_references.txt, beside the test that reads it.
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "write_or_check.h"

static_assert(LDBL_MANT_DIG == 64, "the sums are the x87 format's");

namespace {

// S(r) = sum of sqrt(r*r - j*j) for j = 1 to r, each root and addition in
// long double, the sum kept in a double.
double StripSum(std::int32_t radius) {
  double sum = 0.0;
  const long double r = radius;
  for (std::int64_t j = 1; j <= radius; ++j) {
    const long double lj = static_cast<long double>(j);
    sum = static_cast<double>(std::sqrt(r * r - lj * lj) + sum);
  }
  return sum;
}

std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

const char kHeader[] =
    "# Strip sums S(r) = sum of sqrt(r*r - j*j), j = 1 to r, root and\n"
    "# addition in x87 long double, stored to double after every addition:\n"
    "# the expected sums of the strip-sum tests' radii above 5000. Written by\n"
    "# tools/generate/strip_sums.cpp; add a radius with\n"
    "#   build/default/tools/generate/strip_sums "
    "src/numerics/strip_sum_references.txt RADIUS\n"
    "# Each line: the radius and the sum's IEEE double bits in hex.\n";

// The radii of `text`, a file as Text writes it; false when a line is
// malformed.
bool Radii(const std::string& text,
           std::map<std::int32_t, std::uint64_t>& sums) {
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    long long radius = 0;
    std::string hex;
    if (!(words >> radius >> hex) || radius < 1 || radius > INT32_MAX ||
        hex.size() != 16) {
      std::cerr << "strip_sums: malformed line: " << line << "\n";
      return false;
    }
    sums[static_cast<std::int32_t>(radius)] = 0;
  }
  return true;
}

std::string Text(const std::map<std::int32_t, std::uint64_t>& sums) {
  std::string text = kHeader;
  char line[64];
  for (const auto& [radius, bits] : sums) {
    std::snprintf(line, sizeof line, "%" PRId32 " %016" PRIx64 "\n", radius,
                  bits);
    text += line;
  }
  return text;
}

// The file with the radii it holds now and those of `words`, each with its
// sum; a file without a radius is refused.
bool Make(const std::string& now, const std::vector<std::string>& words,
          std::string& text) {
  std::map<std::int32_t, std::uint64_t> sums;
  if (!Radii(now, sums)) return false;
  for (const std::string& word : words) {
    const long long radius = std::atoll(word.c_str());
    if (radius < 1 || radius > INT32_MAX) {
      std::cerr << "strip_sums: not a radius: " << word << "\n";
      return false;
    }
    sums[static_cast<std::int32_t>(radius)] = 0;
  }
  if (sums.empty()) {
    std::cerr << "strip_sums: no radius to sum\n";
    return false;
  }
  for (auto& [radius, bits] : sums) bits = Bits(StripSum(radius));
  text = Text(sums);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  return generate::Main(argc, argv, "strip_sums", Make, true);
}

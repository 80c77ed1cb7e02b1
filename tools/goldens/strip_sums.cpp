// Reference strip sums for the tests' large radii: the Japanese method's
// inner loop written out in native x87 long double, the sum stored to double
// after every addition. Shares no code with the program.
//
//   strip_sums FILE [RADIUS...]   rewrites FILE with the sums of the radii
//                                 it holds and of the radii given
//   strip_sums --check FILE       recomputes every sum of FILE; fails on
//                                 any difference or on a file with none
//
// FILE holds comment lines starting with '#' and one line per radius:
// the radius in decimal and the sum's IEEE double bits in 16 hex digits,
// in increasing order of radius.
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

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
    "# tools/goldens/strip_sums.cpp; add a radius with\n"
    "#   build/default/tools/goldens/strip_sums "
    "src/methods/strip_sum_references.txt RADIUS\n"
    "# Each line: the radius and the sum's IEEE double bits in hex.\n";

// The radii and recorded bits of FILE; false when it cannot be read or a
// line is malformed.
bool Read(const char* path, std::map<std::int32_t, std::uint64_t>& sums) {
  std::ifstream file(path);
  if (!file) return false;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    long long radius = 0;
    std::string hex;
    if (!(words >> radius >> hex) || radius < 1 || radius > INT32_MAX ||
        hex.size() != 16) {
      std::cerr << "strip_sums: malformed line in " << path << ": " << line
                << "\n";
      return false;
    }
    sums[static_cast<std::int32_t>(radius)] =
        std::strtoull(hex.c_str(), nullptr, 16);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--check") == 0) {
    std::map<std::int32_t, std::uint64_t> sums;
    if (!Read(argv[2], sums)) return 1;
    int differences = 0;
    for (const auto& [radius, bits] : sums) {
      if (Bits(StripSum(radius)) != bits) {
        std::cerr << "strip_sums: the sum for radius " << radius
                  << " differs from the loop's\n";
        ++differences;
      }
    }
    if (sums.empty()) {
      std::cerr << "strip_sums: " << argv[2] << " holds no sum\n";
      return 1;
    }
    std::ifstream file(argv[2], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (text.str() != Text(sums)) {
      std::cerr << "strip_sums: " << argv[2]
                << " is not in the generator's layout or order\n";
      return 1;
    }
    return differences == 0 ? 0 : 1;
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::cerr << "usage: strip_sums FILE [RADIUS...] | strip_sums --check "
                 "FILE\n";
    return 2;
  }
  std::map<std::int32_t, std::uint64_t> sums;
  std::ifstream exists(argv[1]);
  if (exists && !Read(argv[1], sums)) return 1;
  for (int k = 2; k < argc; ++k) {
    const long long radius = std::atoll(argv[k]);
    if (radius < 1 || radius > INT32_MAX) {
      std::cerr << "strip_sums: not a radius: " << argv[k] << "\n";
      return 2;
    }
    sums[static_cast<std::int32_t>(radius)] = 0;
  }
  for (auto& [radius, bits] : sums) bits = Bits(StripSum(radius));
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << Text(sums);
  return out ? 0 : 1;
}

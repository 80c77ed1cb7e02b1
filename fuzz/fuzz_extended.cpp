// Fuzzes SoftExtended against the x87 hardware: a fuzzed chain of
// operations runs on both types, and every result must agree bit for bit
// (zeros with their signs, stores to double included).
//
// Input layout: records of 11 bytes, an incomplete last one ignored.
//   byte 0: the operation (taken modulo 9, see Step);
//   bytes 1-8: the operand's significand, little-endian (0 gives a zero);
//   bytes 9-10: little-endian; bit 15 the sign, and the exponent e of the
//               normalised operand, 2^e <= |y| < 2^(e+1): with bit 14 set,
//               that of the chain's value plus bits 0-7 as a signed byte
//               (so that operands lie near it, or just beyond its last
//               place), else bits 0-10 modulo 2046 minus 1022 (the whole
//               supported range); kept inside the range.
// The first record's operand starts the chain. An operation whose result
// could leave the supported range 2^-1022 <= |x| < 2^1024 is skipped.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "fuzz_support.h"
#include "numerics/soft_extended.h"

static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the reference is the x87 extended format");

namespace torvex::fuzz {
namespace {

constexpr std::size_t kRecordSize = 11;

struct Value {
  long double native;
  SoftExtended soft;
};

// The x87 format: 8 bytes of significand with its top bit, then 15 bits of
// exponent biased by 16383 and the sign.
long double NativeOf(bool negative, std::uint64_t significand,
                     std::int32_t exponent) {
  unsigned char bytes[sizeof(long double)] = {};
  std::uint16_t signAndExponent = negative ? 0x8000 : 0;
  if (significand != 0) {
    signAndExponent |= static_cast<std::uint16_t>(exponent + 16383);
  }
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &signAndExponent, 2);
  long double x = 0.0L;
  std::memcpy(&x, bytes, sizeof x);
  return x;
}

void Print(const char* label, long double x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, sizeof x);
  std::uint64_t significand = 0;
  std::uint16_t signAndExponent = 0;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&signAndExponent, bytes + 8, 2);
  std::fprintf(stderr, "%s: sign %d, significand 0x%016llx, exponent %d\n",
               label, signAndExponent >> 15,
               static_cast<unsigned long long>(significand),
               (signAndExponent & 0x7fff) - 16383);
}

// The software value as a long double, exactly, from its parts.
long double NativeOf(SoftExtended x) {
  const ExtendedParts parts = DecomposeExtended(x);
  if (parts.significand == 0) {
    return std::signbit(static_cast<double>(x)) ? -0.0L : 0.0L;
  }
  return NativeOf(parts.negative, parts.significand, parts.exponent + 63);
}

bool SameBits(long double a, long double b) {
  unsigned char x[sizeof(long double)] = {};
  unsigned char y[sizeof(long double)] = {};
  std::memcpy(x, &a, sizeof a);
  std::memcpy(y, &b, sizeof b);
  return std::memcmp(x, y, 10) == 0;
}

void Compare(const char* what, long double expected, SoftExtended actual) {
  const long double got = NativeOf(actual);
  const bool stored =
      std::bit_cast<std::uint64_t>(static_cast<double>(expected)) ==
      std::bit_cast<std::uint64_t>(static_cast<double>(actual));
  if (SameBits(expected, got) && stored) return;
  Print("hardware", expected);
  Print("software", got);
  Check(false, what);
}

// The exponent e of a nonzero value, 2^e <= |x| < 2^(e+1); for a zero, one
// that lets every operation with it through.
std::int32_t ExponentOf(SoftExtended x) {
  const ExtendedParts parts = DecomposeExtended(x);
  return parts.significand == 0 ? 0 : parts.exponent + 63;
}

bool IsZero(SoftExtended x) { return DecomposeExtended(x).significand == 0; }

Value Operand(const std::uint8_t* record, std::int32_t nearExponent) {
  std::uint64_t significand = 0;
  for (int k = 7; k >= 0; --k) significand = significand << 8 | record[1 + k];
  const auto bits = static_cast<std::uint16_t>(record[9] | record[10] << 8);
  const bool negative = (bits & 0x8000) != 0;
  std::int32_t exponent = (bits & 0x7ff) % 2046 - 1022;
  if ((bits & 0x4000) != 0) {
    exponent = std::clamp(nearExponent + static_cast<std::int8_t>(bits & 0xff),
                          -1022, 1023);
  }
  if (significand == 0)
    return {negative ? -0.0L : 0.0L,
            negative ? -SoftExtended{0.0} : SoftExtended{0.0}};
  const int shift = std::countl_zero(significand);
  significand <<= shift;
  return {NativeOf(negative, significand, exponent),
          ComposeExtended({negative, significand, exponent - 63})};
}

// The operand's bytes read as an integer, a float and a double.
void CompareConversions(const std::uint8_t* record) {
  std::uint64_t raw = 0;
  for (int k = 7; k >= 0; --k) raw = raw << 8 | record[1 + k];
  const auto i64 = static_cast<std::int64_t>(raw);
  const auto i32 = static_cast<std::int32_t>(raw);
  Compare("int64", static_cast<long double>(i64), SoftExtended{i64});
  Compare("int32", static_cast<long double>(i32), SoftExtended{i32});
  Compare("uint64", static_cast<long double>(raw), SoftExtended{raw});
  const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(raw));
  if (std::isfinite(f)) {
    Compare("float", static_cast<long double>(f), SoftExtended{f});
  }
  const auto d = std::bit_cast<double>(raw);
  if (std::isnormal(d) || d == 0.0) {
    Compare("double", static_cast<long double>(d), SoftExtended{d});
  }
}

void CompareOrder(const Value& x, const Value& y) {
  Check((x.native == y.native) == (x.soft == y.soft), "==");
  Check((x.native != y.native) == (x.soft != y.soft), "!=");
  Check((x.native < y.native) == (x.soft < y.soft), "<");
  Check((x.native <= y.native) == (x.soft <= y.soft), "<=");
  Check((x.native > y.native) == (x.soft > y.soft), ">");
  Check((x.native >= y.native) == (x.soft >= y.soft), ">=");
}

// One step of the chain on x with the record's operand y. Sums need both
// exponents above -958, so that any cancellation stays above 2^-1022, and
// below 1023; products and quotients need the exponents of their results
// inside the range.
void Step(Value& x, const std::uint8_t* record) {
  const std::int32_t ex = ExponentOf(x.soft);
  const Value y = Operand(record, ex);
  const std::int32_t ey = ExponentOf(y.soft);
  const bool sumFits = ex > -958 && ey > -958 && ex < 1023 && ey < 1023;
  Value next = x;
  switch (record[0] % 9) {
    case 0:
      if (!sumFits) return;
      next = {x.native + y.native, x.soft + y.soft};
      Compare("sum", next.native, next.soft);
      break;
    case 1:
      if (!sumFits) return;
      next = {x.native - y.native, x.soft - y.soft};
      Compare("difference", next.native, next.soft);
      break;
    case 2:
      if (ex + ey < -1022 || ex + ey > 1021) return;
      next = {x.native * y.native, x.soft * y.soft};
      Compare("product", next.native, next.soft);
      break;
    case 3:
      if (IsZero(y.soft) || ex - ey < -1021 || ex - ey > 1022) return;
      next = {x.native / y.native, x.soft / y.soft};
      Compare("quotient", next.native, next.soft);
      break;
    case 4: {
      const long double native = x.native < 0.0L ? -x.native : x.native;
      const SoftExtended soft = x.soft < 0.0 ? -x.soft : x.soft;
      next = {std::sqrt(native), Sqrt(soft)};
      Compare("root", next.native, next.soft);
      break;
    }
    case 5:
      // Stored and read back, as the estimators do with every variable;
      // a value that overflows double is not stored.
      if (ex >= 1023) return;
      next = {static_cast<double>(x.native),
              SoftExtended{static_cast<double>(x.soft)}};
      Compare("store", next.native, next.soft);
      break;
    case 6:
      next = y;
      break;
    case 7:
      next = {-x.native, -x.soft};
      Compare("negation", next.native, next.soft);
      break;
    default:
      CompareConversions(record);
      break;
  }
  CompareOrder(next, y);
  x = next;
}

}  // namespace
}  // namespace torvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using torvex::fuzz::kRecordSize;
  if (size < kRecordSize) return 0;
  torvex::fuzz::Value x = torvex::fuzz::Operand(data, 0);
  for (std::size_t at = kRecordSize; at + kRecordSize <= size;
       at += kRecordSize) {
    torvex::fuzz::Step(x, data + at);
  }
  return 0;
}

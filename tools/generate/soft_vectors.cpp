// Writes the test vectors of the software extended type, every result
// computed by the x87 unit itself: sums, differences, products, quotients
// and square roots rounded to 64 bits, conversions from integers, float and
// double, the store to double, the six comparisons and the composition of
// parts. The operands are chosen where rounding is hard: ties, carries into
// the next binade, cancellation, operands far apart, quotients and roots
// next to a rounding boundary, and the ends of the type's range.
//
//   soft_vectors FILE            writes them into FILE
//   soft_vectors --check FILE    exits 0 when FILE holds exactly those bytes
//
// The committed file is src/numerics/soft_extended_vectors.txt, beside the
// test that reads it.
//
// Every result and every operand lies in the software type's range (zero,
// or 2^-1022 <= |x| < 2^1024); cases outside it are skipped. The operands
// come from a fixed std::mt19937_64 sequence, reduced without the library's
// distributions, so the file is the same on every x87 host.
//
// The format, one case a line ('#' starts a comment line):
//   add A B R, sub A B R, mul A B R, div A B R   R = A op B
//   sqrt A R                                     R = sqrt(A)
//   cmp A B M      M, two hex digits: bit 0 A == B, 1 !=, 2 <, 3 <=, 4 >, 5 >=
//   i32 I R, i64 I R, u64 I R                    R = the integer I (hex)
//   f32 F R, f64 F R                             R = the float or double F
//   dbl A D                                      D = A stored to double
//   compose N S E R   R = (-1)^N * S * 2^E, with E a two's complement int32
// A, B and R are x87 values in 20 hex digits: the sign and the biased
// exponent (4), then the significand with its explicit top bit (16); a zero
// is 0000 or 8000 followed by zeros. F and D are the bits of the float or
// double.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "write_or_check.h"

static_assert(LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384,
              "the vectors come from the x87 extended format");

namespace {

__extension__ typedef unsigned __int128 Uint128;

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kOnes = ~std::uint64_t{0};
constexpr int kBias = 16383;

// Rounding to nearest with a 64-bit significand, whatever the process
// started with.
void UseExtendedPrecision() {
  unsigned short control = 0;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = static_cast<unsigned short>((control & ~0x0C00u) | 0x0300u);
  __asm__ volatile("fldcw %0" : : "m"(control));
}

struct Fields {
  std::uint16_t signAndExponent;
  std::uint64_t significand;
};

Fields FieldsOf(long double x) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &x, sizeof x);
  Fields f{};
  std::memcpy(&f.significand, bytes, 8);
  std::memcpy(&f.signAndExponent, bytes + 8, 2);
  return f;
}

// (-1)^negative * significand * 2^exponent, exactly (the x87 range is far
// wider than the type's).
long double Make(bool negative, std::uint64_t significand,
                 std::int32_t exponent) {
  const long double x =
      std::ldexp(static_cast<long double>(significand), exponent);
  return negative ? -x : x;
}

// Zero, or a normal value of 2^-1022 <= |x| < 2^1024.
bool Supported(long double x) {
  const Fields f = FieldsOf(x);
  if (f.significand == 0) return (f.signAndExponent & 0x7fff) == 0;
  const int biased = f.signAndExponent & 0x7fff;
  return biased >= kBias - 1022 && biased <= kBias + 1023 &&
         (f.significand & kTopBit) != 0;
}

void AppendHex(std::string& out, std::uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    out += kDigits[(value >> shift) & 0xf];
  }
}

void AppendValue(std::string& out, long double x) {
  const Fields f = FieldsOf(x);
  out += ' ';
  AppendHex(out, f.signAndExponent, 4);
  AppendHex(out, f.significand, 16);
}

void AppendBits(std::string& out, std::uint64_t bits, int digits) {
  out += ' ';
  AppendHex(out, bits, digits);
}

// The file being written, with the operations that append a case when its
// operands and result lie in the range.
class Vectors {
 public:
  void Comment(const char* text) {
    text_ += "# ";
    text_ += text;
    text_ += '\n';
  }

  void Binary(const char* name, long double a, long double b, long double r) {
    if (!Supported(a) || !Supported(b) || !Supported(r)) return;
    text_ += name;
    AppendValue(text_, a);
    AppendValue(text_, b);
    AppendValue(text_, r);
    text_ += '\n';
  }

  // volatile keeps each operation at run time, on the x87.
  void Sum(long double a, long double b) {
    volatile long double x = a;
    volatile long double y = b;
    Binary("add", a, b, x + y);
    Binary("sub", a, b, x - y);
  }
  void Product(long double a, long double b) {
    volatile long double x = a;
    volatile long double y = b;
    Binary("mul", a, b, x * y);
  }
  void Quotient(long double a, long double b) {
    if (b == 0.0L) return;
    volatile long double x = a;
    volatile long double y = b;
    Binary("div", a, b, x / y);
  }
  // The root of |a| (of -0 for -0).
  void Root(long double a) {
    if (a < 0.0L) a = -a;
    volatile long double x = a;
    const long double r = std::sqrt(x);
    if (!Supported(a) || !Supported(r)) return;
    text_ += "sqrt";
    AppendValue(text_, a);
    AppendValue(text_, r);
    text_ += '\n';
  }
  void All(long double a, long double b) {
    Sum(a, b);
    Product(a, b);
    Quotient(a, b);
    Root(a);
    Order(a, b);
  }

  void Order(long double a, long double b) {
    if (!Supported(a) || !Supported(b)) return;
    volatile long double x = a;
    volatile long double y = b;
    const unsigned mask = (x == y ? 1u : 0u) | (x != y ? 2u : 0u) |
                          (x < y ? 4u : 0u) | (x <= y ? 8u : 0u) |
                          (x > y ? 16u : 0u) | (x >= y ? 32u : 0u);
    text_ += "cmp";
    AppendValue(text_, a);
    AppendValue(text_, b);
    AppendBits(text_, mask, 2);
    text_ += '\n';
  }

  void Store(long double a) {
    if (!Supported(a)) return;
    volatile long double x = a;
    const double stored = static_cast<double>(x);
    std::uint64_t bits = 0;
    std::memcpy(&bits, &stored, 8);
    text_ += "dbl";
    AppendValue(text_, a);
    AppendBits(text_, bits, 16);
    text_ += '\n';
  }

  void FromInt32(std::int32_t v) {
    volatile std::int32_t x = v;
    Conversion("i32", static_cast<std::uint32_t>(v), 8,
               static_cast<long double>(x));
  }
  void FromInt64(std::int64_t v) {
    volatile std::int64_t x = v;
    Conversion("i64", static_cast<std::uint64_t>(v), 16,
               static_cast<long double>(x));
  }
  void FromUint64(std::uint64_t v) {
    volatile std::uint64_t x = v;
    Conversion("u64", v, 16, static_cast<long double>(x));
  }
  void FromFloat(std::uint32_t bits) {
    float v = 0;
    std::memcpy(&v, &bits, 4);
    if (!std::isfinite(v)) return;
    volatile float x = v;
    Conversion("f32", bits, 8, static_cast<long double>(x));
  }
  void FromDouble(std::uint64_t bits) {
    double v = 0;
    std::memcpy(&v, &bits, 8);
    // Subnormal, infinite and NaN doubles lie outside the type's domain.
    if (!std::isnormal(v) && v != 0.0) return;
    volatile double x = v;
    Conversion("f64", bits, 16, static_cast<long double>(x));
  }

  void Compose(bool negative, std::uint64_t significand,
               std::int32_t exponent) {
    const long double r = Make(negative, significand, exponent);
    if (!Supported(r)) return;
    text_ += "compose";
    text_ += negative ? " 1" : " 0";
    AppendBits(text_, significand, 16);
    AppendBits(text_, static_cast<std::uint32_t>(exponent), 8);
    AppendValue(text_, r);
    text_ += '\n';
  }

  const std::string& Text() const { return text_; }

 private:
  void Conversion(const char* name, std::uint64_t bits, int digits,
                  long double r) {
    text_ += name;
    AppendBits(text_, bits, digits);
    AppendValue(text_, r);
    text_ += '\n';
  }

  std::string text_;
};

// Operands from a fixed sequence.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t Next() { return random_(); }

  // From low to high, both included.
  std::int32_t Between(std::int32_t low, std::int32_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int32_t>(Next() % span);
  }

  bool Coin() { return (Next() & 1) != 0; }

  // A value below 2^bits, at least 1.
  std::uint64_t Below(std::uint32_t bits) {
    const std::uint64_t x = bits >= 64 ? Next() : Next() >> (64 - bits);
    return x == 0 ? 1 : x;
  }

  // An odd number of exactly `bits` bits.
  std::uint64_t OddOfWidth(std::uint32_t bits) {
    return Below(bits) | 1 | std::uint64_t{1} << (bits - 1);
  }

  // Uniform, or just above 2^63, just below 2^64, or a run of ones between
  // zeros, where carries and borrows travel far.
  std::uint64_t Significand() {
    switch (Next() % 6) {
      case 0:
        return kTopBit + Below(Between(1, 20));
      case 1:
        return ~Below(Between(1, 20));
      case 2: {
        const int from = Between(0, 62);
        const int to = Between(from, 63);
        return kTopBit | ((kOnes >> (63 - to)) >> from << from);
      }
      default:
        return kTopBit | Next();
    }
  }

  // A value in [2^e, 2^(e+1)), of either sign.
  long double Value(std::int32_t e) {
    const bool negative = Coin();
    return Make(negative, Significand(), e - 63);
  }

  // The same for e from lowest to highest.
  long double Normal(std::int32_t lowest, std::int32_t highest) {
    return Value(Between(lowest, highest));
  }

 private:
  std::mt19937_64 random_;
};

// The exponents of the estimators' values.
constexpr std::int32_t kMethodsLowest = -70;
constexpr std::int32_t kMethodsHighest = 70;

// Each draw is a statement of its own: the order in which a call's
// arguments are evaluated is unspecified, and the file must not depend on
// the compiler.

void Random(Vectors& v) {
  v.Comment("random operands at the estimators' exponents");
  Operands o(1);
  for (int k = 0; k < 1000; ++k) {
    const long double a = o.Normal(kMethodsLowest, kMethodsHighest);
    const long double b = o.Normal(kMethodsLowest, kMethodsHighest);
    v.All(a, b);
  }
  v.Comment("random operands over the whole range");
  for (int k = 0; k < 800; ++k) {
    const long double a = o.Normal(-1022, 1023);
    const long double b = o.Normal(-1022, 1023);
    v.All(a, b);
    const long double c = o.Normal(-511, 511);
    const long double d = o.Normal(-511, 511);
    v.Product(c, d);
    v.Quotient(c, d);
  }
}

// The largest and smallest exponents: sums and differences at the top and
// bottom binades, products and quotients whose results land next to either
// end (the ones that leave the range are skipped), roots of the extremes.
void Extremes(Vectors& v) {
  v.Comment("the largest and the smallest exponents");
  Operands o(2);
  const long double largest = Make(false, kOnes, 1023 - 63);
  const long double smallest = Make(false, kTopBit, -1022 - 63);
  for (const long double x : {largest, smallest, -largest, -smallest}) {
    for (const long double y :
         {largest, smallest, -largest, -smallest, Make(false, kTopBit, -63),
          Make(false, kTopBit + 1, -1022 - 63)}) {
      v.All(x, y);
    }
  }
  for (int k = 0; k < 700; ++k) {
    const bool top = o.Coin();
    const std::int32_t e =
        top ? o.Between(1018, 1023) : o.Between(-1022, -1017);
    const std::int32_t gap = o.Between(0, 70);
    const long double a = o.Value(e);
    const long double b = o.Value(e - gap);
    v.Sum(a, b);
    v.Root(a);
    v.Order(a, b);
    // Exponents whose sum or difference is next to an end.
    const std::int32_t f = o.Between(-20, 20);
    const std::int32_t g = (top ? 1023 : -1022) - f - o.Between(-1, 1);
    const std::int32_t h = f + (top ? -1023 : 1022) + o.Between(-1, 1);
    const long double x = o.Value(f);
    const long double y = o.Value(g);
    const long double z = o.Value(h);
    v.Product(x, y);
    v.Quotient(x, z);
  }
}

// Sums that are exact ties at the 64th bit (b = odd * 2^(e-64) next to a in
// [2^e, 2^(e+1))), and products of odd significands of w and 65 - w or
// 66 - w bits, which have 64 to 66 bits.
void Ties(Vectors& v) {
  v.Comment("sums and products that are ties at the 64th bit");
  Operands o(3);
  for (int k = 0; k < 1200; ++k) {
    const std::int32_t e = o.Between(kMethodsLowest, kMethodsHighest);
    const long double a = o.Value(e);
    const bool negative = o.Coin();
    const std::uint64_t odd = o.OddOfWidth(o.Between(1, 64));
    const long double b = Make(negative, odd, e - 64);
    v.Sum(a, b);
    v.Sum(b, a);
    const std::uint32_t wa = o.Between(2, 63);
    const std::uint32_t wb = 65 - wa + (o.Coin() ? 1 : 0);
    if (wb > 64) continue;
    const bool na = o.Coin();
    const std::uint64_t ma = o.OddOfWidth(wa);
    const long double x = Make(na, ma, o.Between(-40, 40));
    const bool nb = o.Coin();
    const std::uint64_t mb = o.OddOfWidth(wb);
    const long double y = Make(nb, mb, o.Between(-40, 40));
    v.Product(x, y);
  }
}

// Results that round up out of their binade: all-ones significands plus a
// little, products of significands just below 2^127,
// quotients of nearly equal significands, roots of all-ones significands.
void Carries(Vectors& v) {
  v.Comment("results that carry into the next binade");
  Operands o(4);
  for (int k = 0; k < 1000; ++k) {
    const std::int32_t e = o.Between(-60, 60);
    const bool negative = o.Coin();
    const std::uint64_t ones = ~o.Below(o.Between(1, 12));
    const std::int32_t gap = o.Between(50, 68);
    const std::uint64_t little = o.Significand();
    v.Sum(Make(negative, ones, e - 63), Make(negative, little, e - 63 - gap));
    const std::uint64_t s = o.Significand();
    // floor((2^127 - 1) / s) and the one below, in [2^63, 2^64): the
    // product lies just below 2^127, mostly with 64 ones at its top.
    const auto fitting =
        static_cast<std::uint64_t>((~Uint128{0} >> 1) / s) - (o.Next() % 2);
    const bool negativeFactor = o.Coin();
    v.Product(Make(false, s, e - 63), Make(negativeFactor, fitting, -e - 63));
    const std::uint64_t near = s - (o.Next() % 8);
    const bool negativeDivisor = o.Coin();
    v.Quotient(Make(false, near, e - 63), Make(negativeDivisor, s, -e - 63));
    v.Quotient(Make(false, s, e - 63), Make(negativeDivisor, near, -e - 63));
    const std::int32_t odd = static_cast<std::int32_t>(o.Next() & 1);
    v.Root(Make(false, ones, 2 * (e / 2) + odd - 63));
  }
}

// Nearly equal magnitudes of opposite signs: the leading bits cancel, in
// one binade or across a power of two.
void Cancellation(Vectors& v) {
  v.Comment("cancellation");
  Operands o(5);
  for (int k = 0; k < 1000; ++k) {
    const std::int32_t e = o.Between(kMethodsLowest, kMethodsHighest);
    const std::uint64_t s = o.Significand();
    const std::uint64_t delta = o.Below(o.Between(1, 40));
    const std::uint64_t t = (s - delta) | kTopBit;
    const bool negative = o.Coin();
    v.Sum(Make(negative, s, e - 63), Make(!negative, t, e - 63));
    const std::uint64_t justBelow = ~o.Below(40);
    const long double above = Make(negative, kTopBit + delta, e - 63);
    const long double below = Make(!negative, justBelow, e - 64);
    v.Sum(above, below);
    v.Sum(below, above);
  }
  const long double x = Make(false, 0xb504f333f9de6484, -63);
  v.Sum(x, x);
  v.Sum(x, -x);
  v.Sum(Make(false, kTopBit, 0), Make(true, kOnes, -1));
}

// Operands 60 to 130 places apart: the smaller one lies partly or wholly
// below the larger one's last place, where only whether a bit is set
// decides, and next to powers of two a difference needs one place more.
void FarApart(Vectors& v) {
  v.Comment("operands far apart");
  Operands o(6);
  const std::uint64_t random = o.Significand();
  const std::uint64_t larger[] = {kTopBit, kTopBit + 1, kOnes, random};
  const std::uint64_t smaller[] = {kTopBit,     kTopBit + 1,
                                   kTopBit + 2, 3 * (kTopBit >> 1),
                                   kOnes,       random ^ 0x5a5};
  for (const std::uint64_t a : larger) {
    for (const std::uint64_t b : smaller) {
      for (std::int32_t gap = 60; gap <= 130; ++gap) {
        v.Sum(Make(false, a, 0), Make(false, b, -gap));
        v.Sum(Make(false, a, 0), Make(true, b, -gap));
      }
    }
  }
}

// Quotients within a few units of 2^-64 of an integer significand
// (n * 2^s = Q * d + rho for a small rho, found with the inverse of d
// modulo 2^64), and exact ones.
void Quotients(Vectors& v) {
  v.Comment("quotients next to a rounding boundary, and exact ones");
  Operands o(7);
  for (int k = 0; k < 1600; ++k) {
    const std::uint64_t d = o.Significand() | 1;
    std::uint64_t inverse = d;
    for (int step = 0; step < 6; ++step) inverse *= 2 - d * inverse;
    const auto rho = static_cast<std::int64_t>(o.Next() % 7) - 3;
    const int shift = o.Coin() ? 63 : 64;
    const std::uint64_t mask = shift == 64 ? kOnes : (kTopBit - 1);
    std::uint64_t q = (0 - static_cast<std::uint64_t>(rho) * inverse) & mask;
    if (shift == 63) q |= kTopBit;
    const std::int32_t e = o.Between(-30, 30);
    const bool negativeN = o.Coin();
    const bool negativeD = o.Coin();
    if ((q & kTopBit) == 0) continue;
    const Uint128 numerator =
        static_cast<Uint128>(q) * d + static_cast<Uint128>(rho);
    const Uint128 n = numerator >> shift;
    if (n >> 64 != 0 || (n & kTopBit) == 0) continue;
    v.Quotient(Make(negativeN, static_cast<std::uint64_t>(n), e - 63),
               Make(negativeD, d, -e - 63));
  }
  for (int k = 0; k < 800; ++k) {
    const std::uint32_t wq = o.Between(1, 63);
    const std::uint64_t q = o.Below(wq) | std::uint64_t{1} << (wq - 1);
    const std::uint64_t d = o.Below(64 - wq) | std::uint64_t{1} << (63 - wq);
    const long double product = Make(false, q * d, o.Between(-20, 20));
    const bool negative = o.Coin();
    v.Quotient(product, Make(negative, d, -3));
    v.Quotient(product, Make(negative, q, 5));
  }
}

// Roots of exact squares and their neighbours one unit away, where the root
// lies next to halfway, and of 1 + 2u * 2^-63 and 2 - 2u * 2^-63, whose
// roots lie just below an integer significand.
void Roots(Vectors& v) {
  v.Comment("roots of squares and near squares");
  Operands o(8);
  for (int k = 0; k < 700; ++k) {
    const std::uint64_t root = o.OddOfWidth(o.Between(1, 32));
    const std::uint64_t square = root * root;
    const int shift = __builtin_clzll(square);
    const std::int32_t e = 2 * o.Between(-30, 30);
    for (std::int64_t step = -1; step <= 1; ++step) {
      v.Root(Make(false, (square << shift) + static_cast<std::uint64_t>(step),
                  e - shift));
    }
    const std::uint64_t u = o.Below(o.Between(1, 24));
    const std::int32_t even = 2 * o.Between(-30, 30);
    for (std::int64_t step = -1; step <= 1; ++step) {
      const auto offset = static_cast<std::uint64_t>(step);
      v.Root(Make(false, kTopBit + 2 * u + offset, even - 63));
      v.Root(Make(false, 0 - 2 * u + offset, even + 1 - 63));
    }
  }
  // Q * (Q + 1) for Q = 2^63: the remainder equals Q.
  v.Root(Make(false, kTopBit + 1, -63));
  v.Root(Make(false, kTopBit + 1, -62));
}

// Stores to double: ties at the 53rd bit and their neighbours, sums that a
// first rounding to 64 bits turns into ties or out of them, all-ones
// significands that carry into the next binade, the largest values (up to
// those that become infinite) and the smallest.
void Stores(Vectors& v) {
  v.Comment("stores to double");
  Operands o(9);
  constexpr std::uint64_t kLowEnds[] = {0x3ff, 0x400, 0x401, 0x7ff, 0x000};
  for (int k = 0; k < 1500; ++k) {
    const std::uint64_t low = kLowEnds[o.Next() % 5];
    const std::uint64_t high = o.Next() % 8 == 0 ? kOnes : (o.Next() | kTopBit);
    const std::uint64_t s = (high & ~std::uint64_t{0x7ff}) | low;
    const std::int32_t e = o.Between(kMethodsLowest, kMethodsHighest);
    const bool negative = o.Coin();
    const long double a = Make(negative, s, e - 63);
    v.Store(a);
    // Half a unit in the 64th place, or a little more or less.
    const std::uint64_t half = kTopBit | (o.Next() >> o.Between(1, 63));
    const bool negativeHalf = o.Coin();
    const std::int32_t lower = o.Coin() ? 1 : 0;
    const long double b = Make(negativeHalf, half, e - 127 - lower);
    v.Sum(a, b);
    volatile long double x = a;
    volatile long double y = b;
    v.Store(x + y);
  }
  for (int k = 0; k < 300; ++k) {
    const std::uint64_t low = kLowEnds[o.Next() % 5];
    const std::uint64_t high = o.Next() % 4 == 0 ? kOnes : (o.Next() | kTopBit);
    const std::uint64_t s = (high & ~std::uint64_t{0x7ff}) | low;
    const bool negative = o.Coin();
    v.Store(Make(negative, s, o.Between(1020, 1023) - 63));
    v.Store(Make(!negative, s, o.Between(-1022, -1019) - 63));
  }
  // 2^1024 - 2^970 is the first value that becomes infinite.
  for (std::uint64_t step = 0; step < 4; ++step) {
    v.Store(Make(false, kOnes - 0x3ff - 2 + step, 1023 - 63));
    v.Store(Make(true, kOnes - step, 1023 - 63));
  }
  v.Store(Make(false, kTopBit, -1022 - 63));
  v.Store(Make(true, kTopBit | 0x400, -1022 - 63));
  v.Store(Make(true, kTopBit | 0xc00, -1022 - 63));
}

void Conversions(Vectors& v) {
  v.Comment("conversions from integers, float and double");
  for (const std::int32_t x :
       {0, 1, -1, 2, -7, 65'536, 2147483647, -2147483647 - 1}) {
    v.FromInt32(x);
  }
  for (const std::int64_t x :
       {std::int64_t{0}, std::int64_t{-1}, (std::int64_t{1} << 53) + 1,
        -(std::int64_t{1} << 53) - 1, INT64_MAX, INT64_MIN, INT64_MIN + 1}) {
    v.FromInt64(x);
  }
  for (const std::uint64_t x :
       {std::uint64_t{0}, std::uint64_t{1}, kTopBit, kTopBit - 1, kOnes}) {
    v.FromUint64(x);
  }
  // Zeros, subnormal floats (normal doubles), the smallest normal float and
  // the largest.
  for (const std::uint32_t bits :
       {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x00400000u,
        0x00800000u, 0x7f7fffffu, 0xff7fffffu}) {
    v.FromFloat(bits);
  }
  for (const std::uint64_t bits :
       {std::uint64_t{0}, kTopBit, std::uint64_t{0x0010000000000000},
        std::uint64_t{0x8010000000000001}, std::uint64_t{0x7fefffffffffffff},
        std::uint64_t{0x3ff0000000000001}, std::uint64_t{0xbfefffffffffffff}}) {
    v.FromDouble(bits);
  }
  Operands o(10);
  for (int k = 0; k < 600; ++k) {
    const std::uint64_t raw = o.Next();
    v.FromInt32(static_cast<std::int32_t>(raw >> o.Between(32, 63)));
    v.FromInt64(static_cast<std::int64_t>(raw >> o.Between(0, 63)));
    v.FromUint64(raw >> o.Between(0, 63));
    v.FromFloat(static_cast<std::uint32_t>(raw));
    // Small magnitudes are subnormal floats.
    const std::uint32_t small =
        static_cast<std::uint32_t>(raw >> o.Between(41, 63));
    v.FromFloat(small | (o.Coin() ? 0x80000000u : 0u));
    v.FromDouble(o.Next());
  }
  v.Comment("values composed of a sign, a significand and an exponent");
  v.Compose(true, 0, 12);
  v.Compose(false, 0, 0);
  v.Compose(false, 1, -1022);
  v.Compose(false, kOnes, 1023 - 63);
  for (int k = 0; k < 500; ++k) {
    const bool negative = o.Coin();
    const std::uint64_t significand = o.Next() >> o.Between(0, 63) | 1;
    v.Compose(negative, significand, o.Between(-1022, 960));
  }
}

// Equal values, values one unit apart, opposite signs and zeros, from a
// small pool so that equal pairs are common.
void Comparisons(Vectors& v) {
  v.Comment("comparisons");
  Operands o(11);
  std::vector<long double> pool = {0.0L, -0.0L};
  for (int k = 0; k < 8; ++k) {
    const std::uint64_t s = o.Significand() | 1;
    const std::int32_t e = o.Between(-3, 3);
    for (const bool negative : {false, true}) {
      pool.push_back(Make(negative, s, e));
      pool.push_back(Make(negative, s - 1, e));
      pool.push_back(Make(negative, s, e + 1));
    }
  }
  pool.push_back(Make(false, kOnes, 1023 - 63));
  pool.push_back(Make(true, kTopBit, -1022 - 63));
  for (const long double x : pool) {
    for (const long double y : pool) v.Order(x, y);
  }
}

// Every sign of zero with every other operand.
void Zeros(Vectors& v) {
  v.Comment("signed zeros");
  for (const long double z : {0.0L, -0.0L}) {
    for (const long double x : {0.0L, -0.0L, 1.5L, -1.5L}) {
      v.Sum(z, x);
      v.Sum(x, z);
      v.Product(z, x);
      v.Product(x, z);
      v.Quotient(z, x);
    }
    v.Root(z);
    v.Store(z);
  }
  v.Sum(1.5L, 1.5L);
  v.Sum(-1.5L, -1.5L);
}

std::string Generate() {
  UseExtendedPrecision();
  Vectors v;
  v.Comment(
      "SoftExtended test vectors, every result from the x87; written by "
      "tools/generate/soft_vectors.cpp");
  Random(v);
  Extremes(v);
  Ties(v);
  Carries(v);
  Cancellation(v);
  FarApart(v);
  Quotients(v);
  Roots(v);
  Stores(v);
  Conversions(v);
  Comparisons(v);
  Zeros(v);
  return v.Text();
}

}  // namespace

int main(int argc, char** argv) {
  return generate::Main<Generate>(argc, argv, "soft_vectors");
}

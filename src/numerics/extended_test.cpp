#include "numerics/extended.h"

#include <gtest/gtest.h>

namespace torvex {
namespace {

// 1 + 2^-60 is exact with a 64-bit significand and rounds to 1 with 53 bits.
bool SumKeepsTheSixtiethBit() {
  volatile double one = 1.0;
  volatile double tiny = 0x1p-60;
  return Extended{one} + Extended{tiny} != Extended{1.0};
}

// A run that starts with the x87 unit rounding to 53 bits, as a Windows
// thread does, still computes with 64 bits once the program has set it.
TEST(ExtendedTest, UseExtendedPrecisionRestoresTheSixtyFourBits) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if (!kSoftExtended) {
    unsigned short saved = 0;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    const unsigned short double53 =
        static_cast<unsigned short>((saved & ~0x0300u) | 0x0200u);
    __asm__ volatile("fldcw %0" : : "m"(double53));
    EXPECT_FALSE(SumKeepsTheSixtiethBit());
    UseExtendedPrecision();
    EXPECT_TRUE(SumKeepsTheSixtiethBit());
    __asm__ volatile("fldcw %0" : : "m"(saved));
  }
#endif
  UseExtendedPrecision();
  EXPECT_TRUE(SumKeepsTheSixtiethBit());
}

}  // namespace
}  // namespace torvex

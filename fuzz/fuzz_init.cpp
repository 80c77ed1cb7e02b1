// Every fuzz target starts as the program does: the x87 unit set to round to
// a 64-bit significand before the first input.
#include "numerics/extended.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  torvex::UseExtendedPrecision();
  return 0;
}

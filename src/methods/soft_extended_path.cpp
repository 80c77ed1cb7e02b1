// Part of each variant of the SoftExtended differential test: the build
// stops when the variant would not take the path of the 128-bit
// intermediates that it is named after, so that a halves build never passes
// for a test of unsigned __int128, nor the other way round.
#include "methods/soft_extended.h"

#if defined(TORVEX_SOFT_EXTENDED_EXPECT_INT128) != \
    defined(TORVEX_SOFT_EXTENDED_INT128)
#error "this variant of the test does not take the path it is named after"
#endif

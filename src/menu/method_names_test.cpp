/*
 * Checks padded and trimmed names for every id, and that the ids just outside 1 to 8 give empty
 * text.
 */
#include "menu/method_names.h"

#include <gtest/gtest.h>

namespace torvex {
namespace {

TEST(MethodNamesTest, TrimmedLengths) {
  const std::int32_t expected[] = {13, 13, 15, 14, 30, 18, 16, 7};
  for (std::int32_t id = 1; id <= kMethodCount; ++id) {
    SCOPED_TRACE(id);
    EXPECT_EQ(expected[id - 1],
              trimmedLength[static_cast<std::size_t>(id - 1)]);
    EXPECT_EQ(30U, MethodName(id).size());
    EXPECT_EQ(static_cast<std::size_t>(expected[id - 1]),
              TrimmedName(id).size());
  }
  EXPECT_EQ("INSCRIBED/CIRCUMSCRIBED METHOD", TrimmedName(kPolygons));
  // Trimming removes trailing blanks only, so the inner one stays: 7 characters.
  EXPECT_EQ("DUMP PI", TrimmedName(kDigitDump));
  EXPECT_EQ("", TrimmedName(0));
  EXPECT_EQ("", TrimmedName(9));
}

}  // namespace
}  // namespace torvex

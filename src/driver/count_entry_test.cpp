#include "driver/count_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/string_stream.h"

namespace torvex {
namespace {

struct Case {
  std::int32_t methodId;
  std::int32_t termCount;
  std::string_view block;  // empty when the count is accepted
};

TEST(CheckCountTest, LimitsAndBlocks) {
  const Case cases[] = {
      {1, 1000000, ""},
      {1, 0, ""},
      {1, -2147483647 - 1, ""},
      {1, 1000001,
       "*****ENTERED NUMBER OF TERMS   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  1\r\n"
       "*****(EULERS METHOD)"},
      {2, 2147483647, ""},
      {3, 1000001,
       "*****ENTERED NUMBER OF TERMS   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  3\r\n"
       "*****(JAPANESE METHOD)"},
      {4, -5, ""},
      {5, 3, ""},
      {5, 1000000, ""},
      {5, 2,
       "*****ENTERED NUMBER OF SIDES         2 IS LESS\r\n"
       "*****THAN MINIMUM SIDES OF A TRIANGLE(3) FOR METHOD  5\r\n"
       "*****(INSCRIBED/CIRCUMSCRIBED METHOD)"},
      {5, -5,
       "*****ENTERED NUMBER OF SIDES        -5 IS LESS\r\n"
       "*****THAN MINIMUM SIDES OF A TRIANGLE(3) FOR METHOD  5\r\n"
       "*****(INSCRIBED/CIRCUMSCRIBED METHOD)"},
      {5, 1000001,
       "*****ENTERED NUMBER OF SIDES   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  5\r\n"
       "*****(INSCRIBED/CIRCUMSCRIBED METHOD)"},
      {6, 0, ""},
      {6, 2147483647,
       "*****ENTERED NUMBER OF THROWS ********* IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  6\r\n"
       "*****(MONTE CARLO METHOD)"},
      {7, -1073741824, ""},
      {7, 1000001,
       "*****ENTERED NUMBER OF TERMS   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  7\r\n"
       "*****(BROUNCKER METHOD)"},
      {8, 10000, ""},
      {8, -1, ""},
      {8, 10001,
       "*****ENTERED NUMBER OF DECIMAL PLACES     10001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF     10000 FOR METHOD  8\r\n"
       "*****(DUMP PI)"},
      {0, 2147483647, ""},
      {9, 2147483647, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.methodId << " " << c.termCount);
    StringSink sink;
    RecordOutput out(sink);
    const CountCheck check = CheckCount(out, c.termCount, c.methodId);
    EXPECT_EQ(c.block.empty() ? CountCheck::kAccepted : CountCheck::kRejected,
              check);
    EXPECT_EQ(c.block, sink.Text());
  }
}

}  // namespace
}  // namespace torvex

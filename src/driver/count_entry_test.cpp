#include "driver/count_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/string_stream.h"

namespace torvex {
namespace {

using enum MethodId;

struct Case {
  MethodId id;
  std::int32_t termCount;
  std::string block;  // empty when the count is accepted
};

// The method number as a block shows it, after "FOR METHOD ": in two
// columns.
std::string InTwoColumns(MethodId id) {
  const std::string number = std::to_string(Number(id));
  return std::string(2 - number.size(), ' ') + number;
}

TEST(CheckCountTest, LimitsAndBlocks) {
  const Case cases[] = {
      {kEulerSeries, 1000000, ""},
      {kEulerSeries, 0, ""},
      {kEulerSeries, -2147483647 - 1, ""},
      {kEulerSeries, 1000001,
       "*****ENTERED NUMBER OF TERMS   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  1\r\n"
       "*****(EULERS METHOD)"},
      {kArctanIdentity, 2147483647, ""},
      {kJapaneseMethod, 1000001,
       "*****ENTERED NUMBER OF TERMS   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  3\r\n"
       "*****(JAPANESE METHOD)"},
      {kGregorySeries, -5, ""},
      {kPolygons, 3, ""},
      {kPolygons, 1000000, ""},
      {kPolygons, 2,
       "*****ENTERED NUMBER OF SIDES         2 IS LESS\r\n"
       "*****THAN MINIMUM SIDES OF A TRIANGLE(3) FOR METHOD  5\r\n"
       "*****(INSCRIBED/CIRCUMSCRIBED METHOD)"},
      {kPolygons, -5,
       "*****ENTERED NUMBER OF SIDES        -5 IS LESS\r\n"
       "*****THAN MINIMUM SIDES OF A TRIANGLE(3) FOR METHOD  5\r\n"
       "*****(INSCRIBED/CIRCUMSCRIBED METHOD)"},
      {kPolygons, 1000001,
       "*****ENTERED NUMBER OF SIDES   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  5\r\n"
       "*****(INSCRIBED/CIRCUMSCRIBED METHOD)"},
      {kMonteCarlo, 0, ""},
      {kMonteCarlo, 2147483647,
       "*****ENTERED NUMBER OF THROWS ********* IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  6\r\n"
       "*****(MONTE CARLO METHOD)"},
      {kBrouncker, -1073741824, ""},
      {kBrouncker, 1000001,
       "*****ENTERED NUMBER OF TERMS   1000001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF   1000000 FOR METHOD  7\r\n"
       "*****(BROUNCKER METHOD)"},
      {kDigitDump, 10000, ""},
      {kDigitDump, -1, ""},
      {kDigitDump, 10001,
       "*****ENTERED NUMBER OF DECIMAL PLACES     10001 IS GREATER\r\n"
       "*****THAN MAXIMUM OF     10000 FOR METHOD " +
           InTwoColumns(kDigitDump) + "\r\n*****(DUMP PI)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Number(c.id) << " " << c.termCount);
    StringSink sink;
    RecordOutput out(sink);
    const CountCheck check = CheckCount(out, c.termCount, ChoiceFor(c.id));
    EXPECT_EQ(c.block.empty() ? CountCheck::kAccepted : CountCheck::kRejected,
              check);
    EXPECT_EQ(c.block, sink.Text());
  }
}

}  // namespace
}  // namespace torvex

#include "dump/dump.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "console/record_format.h"
#include "dump/digit_table.h"

namespace torvex {
namespace {

constexpr RecordFormat DumpHeadingLayout =
    "(/, 1X, A, 'TO ', I10, ' DECIMAL PLACES BELOW')";
// The lines of five whole groups, chosen by line at run time, so checked
// here.
using FiveGroupsLayout =
    LayoutFor<std::string_view, std::string_view, std::string_view,
              std::string_view, std::string_view>;
constexpr FiveGroupsLayout FirstDigitLineLayout =
    "(1X, '3.', A10, 1X, A10, 1X, A10, 1X, A10, 1X, A10)";
constexpr FiveGroupsLayout DigitLineLayout =
    "(3X, A10, 1X, A10, 1X, A10, 1X, A10, 1X, A10)";

constexpr std::int32_t kGroupsPerLine = 5;
constexpr std::int32_t kDigitsPerLine = kGroupsPerLine * kGroupLength;

// Entry j has j whole groups and then one group cut to the digits left.
constexpr std::array<RecordFormat, kGroupsPerLine> kLastDigitLineLayouts = {
    "(3X, A)",
    "(3X, A10, 1X, A)",
    "(3X, A10, 1X, A10, 1X, A)",
    "(3X, A10, 1X, A10, 1X, A10, 1X, A)",
    "(3X, A10, 1X, A10, 1X, A10, 1X, A10, 1X, A)",
};

// "DUMP PI" and one blank, which stands before TO.
constexpr std::size_t kHeadingNameLength = 8;

// The line of the last `rest` digits (0 to 49), from group firstGroup on.
void WriteLastLine(RecordOutput& out, std::int32_t firstGroup,
                   std::int32_t rest) {
  const std::int32_t wholeGroups = rest == 0 ? 0 : (rest - 1) / kGroupLength;
  const std::int32_t cutLength = rest - wholeGroups * kGroupLength;
  std::array<std::string_view, kGroupsPerLine> values = {};
  for (std::int32_t j = 0; j < wholeGroups; ++j) {
    values[static_cast<std::size_t>(j)] = DigitGroup(firstGroup + j);
  }
  // With no digits left the cut group stays empty and is not read: after
  // 10000 places firstGroup lies past the table.
  if (cutLength > 0) {
    values[static_cast<std::size_t>(wholeGroups)] =
        DigitGroup(firstGroup + wholeGroups)
            .substr(0, static_cast<std::size_t>(cutLength));
  }
  // One layout per number of values, each checked against its own call.
  switch (wholeGroups) {
    case 0:
      out.WriteStatement(kLastDigitLineLayouts[0], values[0]);
      break;
    case 1:
      out.WriteStatement(kLastDigitLineLayouts[1], values[0], values[1]);
      break;
    case 2:
      out.WriteStatement(kLastDigitLineLayouts[2], values[0], values[1],
                         values[2]);
      break;
    case 3:
      out.WriteStatement(kLastDigitLineLayouts[3], values[0], values[1],
                         values[2], values[3]);
      break;
    default:
      out.WriteStatement(kLastDigitLineLayouts[4], values[0], values[1],
                         values[2], values[3], values[4]);
      break;
  }
}

}  // namespace

void DumpDigits(const MethodCall& call) {
  const std::int32_t count = call.termCount;
  call.out.WriteStatement(
      DumpHeadingLayout,
      ChoiceFor(MethodId::kDigitDump).name.substr(0, kHeadingNameLength),
      count);

  // A negative count prints as no places. Counts above the table never get
  // past count entry; clamping keeps every read inside it all the same.
  const std::int32_t places = std::clamp(count, 0, kDigitCount);
  const std::int32_t fullLines = places / kDigitsPerLine;
  for (std::int32_t line = 1; line <= fullLines; ++line) {
    const std::int32_t g = kGroupsPerLine * (line - 1) + 1;
    call.out.WriteStatement(line == 1 ? FirstDigitLineLayout : DigitLineLayout,
                            DigitGroup(g), DigitGroup(g + 1), DigitGroup(g + 2),
                            DigitGroup(g + 3), DigitGroup(g + 4));
  }
  WriteLastLine(call.out, kGroupsPerLine * fullLines + 1,
                places - fullLines * kDigitsPerLine);
}

}  // namespace torvex

#include "dump/dump.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <tuple>
#include <utility>

#include "console/record_format.h"
#include "dump/digit_table.h"

namespace torvex {
namespace {

constexpr RecordFormat DumpHeadingLayout =
    "(/, 1X, A, 'TO ', I10, ' DECIMAL PLACES BELOW')";
using Text = std::string_view;

// The lines of five whole groups, chosen by line at run time, so checked
// here.
using FiveGroupsLayout = LayoutFor<Text, Text, Text, Text, Text>;
constexpr FiveGroupsLayout FirstDigitLineLayout =
    "(1X, '3.', A10, 1X, A10, 1X, A10, 1X, A10, 1X, A10)";
constexpr FiveGroupsLayout DigitLineLayout =
    "(3X, A10, 1X, A10, 1X, A10, 1X, A10, 1X, A10)";

constexpr std::int32_t kGroupsPerLine = 5;
constexpr std::int32_t kDigitsPerLine = kGroupsPerLine * kGroupLength;

// Entry j has j whole groups and then one group cut to the digits left:
// j + 1 texts, which its type checks.
constexpr std::tuple kLastDigitLineLayouts = {
    LayoutFor<Text>("(3X, A)"),
    LayoutFor<Text, Text>("(3X, A10, 1X, A)"),
    LayoutFor<Text, Text, Text>("(3X, A10, 1X, A10, 1X, A)"),
    LayoutFor<Text, Text, Text, Text>("(3X, A10, 1X, A10, 1X, A10, 1X, A)"),
    FiveGroupsLayout("(3X, A10, 1X, A10, 1X, A10, 1X, A10, 1X, A)"),
};
constexpr std::size_t kLastLineEntries =
    std::tuple_size_v<decltype(kLastDigitLineLayouts)>;
static_assert(kLastLineEntries == kGroupsPerLine);

using LineTexts = std::span<const Text, kGroupsPerLine>;

template <ValueKind... kKinds, std::size_t... kIndex>
void WriteTexts(RecordOutput& out, const CheckedLayout<kKinds...>& layout,
                LineTexts texts, std::index_sequence<kIndex...> /*indices*/) {
  out.WriteStatement(layout, texts[kIndex]...);
}

// Writes the first of `texts`, as many as the layout takes.
template <ValueKind... kKinds>
void WriteLeading(RecordOutput& out, const CheckedLayout<kKinds...>& layout,
                  LineTexts texts) {
  static_assert(sizeof...(kKinds) <= kGroupsPerLine);
  WriteTexts(out, layout, texts, std::make_index_sequence<sizeof...(kKinds)>());
}

// Writes `texts` with entry `entry` of the layouts: the entry is chosen at
// run time, and each call is checked against its own layout.
template <typename... Layouts, std::size_t... kEntry>
void WriteWithEntry(RecordOutput& out, const std::tuple<Layouts...>& layouts,
                    std::size_t entry, LineTexts texts,
                    std::index_sequence<kEntry...> /*entries*/) {
  ((entry == kEntry ? WriteLeading(out, std::get<kEntry>(layouts), texts)
                    : void()),
   ...);
}

// "DUMP PI" and one blank, which stands before TO.
constexpr std::size_t kHeadingNameLength = 8;

// The line of the last `rest` digits (0 to 49), from group firstGroup on.
void WriteLastLine(RecordOutput& out, std::int32_t firstGroup,
                   std::int32_t rest) {
  const std::int32_t wholeGroups = rest == 0 ? 0 : (rest - 1) / kGroupLength;
  const std::int32_t cutLength = rest - wholeGroups * kGroupLength;
  std::array<Text, kGroupsPerLine> values = {};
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
  WriteWithEntry(out, kLastDigitLineLayouts,
                 static_cast<std::size_t>(wholeGroups), values,
                 std::make_index_sequence<kLastLineEntries>());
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

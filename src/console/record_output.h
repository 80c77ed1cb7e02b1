// Record output: renders output statements and keeps the console's line
// state.
//
// Each record's first character is a control character that is never shown;
// it decides what goes in front of the record (for a blank: a line end when a
// line is open, nothing otherwise). A record does not end its own line: the
// next record, a read (when the line state is shared) or FinishOutput does.
// Line ends are CR LF.
#ifndef TORVEX_CONSOLE_RECORD_OUTPUT_H_
#define TORVEX_CONSOLE_RECORD_OUTPUT_H_

#include <array>
#include <span>
#include <string>

#include "console/byte_stream.h"
#include "console/output_value.h"
#include "console/record_format.h"

namespace torvex {

// The tests' probe (testing/record_output_probe.h), a friend below.
inline namespace test_support {
class RecordOutputProbe;
}

struct ConsoleLineState {
  bool lineOpen = false;  // a record is on the line and its line end is owed
  bool held = false;      // the next record continues the current line
};

class RecordOutput {
 public:
  explicit RecordOutput(ByteSink& sink) : sink_(sink) {}

  // Renders one statement and writes each record as soon as it is placed.
  // The layout is checked against the values when the call is compiled: one
  // value per value item, in order, an std::int32_t for I, a text for A and
  // Aw, a double for F, nothing converted (see ValueKindOf). The layout is
  // a RecordFormat constant or a string literal, or, when it is chosen at
  // run time, a LayoutFor constant of the values' types:
  //   out.WriteStatement(ChoiceRangeLayout, kMethodCount);
  //   out.WriteStatement(ChoiceRangeLayout, 8.0);  // RealValueForIntegerItem
  //   out.WriteStatement(ChoiceRangeLayout);       // TooFewValues
  template <typename... Values>
  void WriteStatement(const LayoutFor<Values...>& layout,
                      const Values&... values) {
    const std::array<OutputValue, sizeof...(Values)> list = {
        OutputValue::Of(values)...};
    Render(layout.Format(), list);
  }

  // Shared line state only: at the start of every read, and when a read
  // takes in the line end of an answer.
  void BeginInput();
  void EndInput();

  // At program end: ends an open line.
  void FinishOutput();

  // Writes bytes outside the record scheme (the farewell line).
  void WriteRaw(std::string_view bytes);

  ConsoleLineState LineState() const { return state_; }

  // Once a write has failed every later write is skipped; the errno of the
  // first failure stays here.
  bool Failed() const { return failure_ != 0; }
  int Failure() const { return failure_; }

 private:
  // Tests reach Render through it (testing/record_output_probe.h).
  friend class test_support::RecordOutputProbe;

  // Renders a statement whose values are matched to the layout only here.
  // Values are consumed in order by the value items; when they run out the
  // output stops before the first value item left without one. A value of
  // another kind than its item prints as 0 in an I item, in an F item as its
  // integer (0 for a text), and as no characters in an A item. Only the
  // probe can pass such values: WriteStatement's are checked.
  void Render(const RecordFormat& layout, std::span<const OutputValue> values);
  void PlaceRecord();

  ByteSink& sink_;
  ConsoleLineState state_;
  int failure_ = 0;
  std::string record_;  // the record being built
  std::string placed_;  // control sequence plus record, written at once
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_RECORD_OUTPUT_H_

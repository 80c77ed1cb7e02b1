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

#include <initializer_list>
#include <span>
#include <string>

#include "console/byte_stream.h"
#include "console/output_value.h"
#include "console/record_format.h"

namespace torvex {

struct ConsoleLineState {
  bool lineOpen = false;  // a record is on the line and its line end is owed
  bool held = false;      // the next record continues the current line
};

class RecordOutput {
 public:
  explicit RecordOutput(ByteSink& sink) : sink_(sink) {}

  // Renders one statement and writes each record as soon as it is placed.
  // Values are consumed in order by the value items; when they run out the
  // output stops before the first value item left without one.
  void WriteStatement(const RecordFormat& layout,
                      std::span<const OutputValue> values);
  void WriteStatement(const RecordFormat& layout,
                      std::initializer_list<OutputValue> values = {}) {
    WriteStatement(layout,
                   std::span<const OutputValue>(values.begin(), values.size()));
  }

  // Shared line state only: at the start of every read, and when a read
  // takes in the line end of an answer.
  void BeginInput();
  void EndInput();

  // At program end: ends an open line.
  void FinishOutput();

  // Writes bytes outside the record scheme (the farewell line).
  void WriteRaw(std::string_view bytes);

  ConsoleLineState state() const { return state_; }

  // Once a write has failed every later write is skipped; the errno of the
  // first failure stays here.
  bool Failed() const { return failure_ != 0; }
  int failure() const { return failure_; }

 private:
  void PlaceRecord();

  ByteSink& sink_;
  ConsoleLineState state_;
  int failure_ = 0;
  std::string record_;  // the record being built
  std::string placed_;  // control sequence plus record, written at once
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_RECORD_OUTPUT_H_

#include "console/record_output.h"

#include "console/field_text.h"

namespace torvex {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// What goes in front of a record, by its first character and lineOpen.
std::string_view ControlSequence(char control, bool lineOpen) {
  switch (control) {
    case '0':  // one empty line first
      return lineOpen ? "\r\n\r\n" : "\r\n";
    case '1':  // new page
      return "\r\n\f\b \r";
    case '+':  // overprint the current line
      return "\r";
    default:  // blank and any other character: next line
      return lineOpen ? kLineEnd : std::string_view();
  }
}

}  // namespace

void RecordOutput::Render(const RecordFormat& layout,
                          std::span<const OutputValue> values) {
  record_.clear();
  std::size_t pendingBlanks = 0;
  std::size_t next = 0;
  bool holdRequested = false;
  for (const EditItem& item : layout.Items()) {
    if (item.ConsumesValue() && next == values.size()) break;
    switch (item.kind) {
      case EditKind::kLiteral:
        record_.append(pendingBlanks, ' ');
        pendingBlanks = 0;
        record_.append(item.text);
        break;
      case EditKind::kBlanks:
        pendingBlanks += static_cast<std::size_t>(item.width);
        break;
      case EditKind::kBreak:
        pendingBlanks = 0;
        PlaceRecord();
        record_.clear();
        break;
      case EditKind::kHold:
        holdRequested = next == values.size();
        break;
      case EditKind::kInteger:
      case EditKind::kText:
      case EditKind::kFixed: {
        const OutputValue& value = values[next++];
        record_.append(pendingBlanks, ' ');
        pendingBlanks = 0;
        // A value of another kind than its item can only come from the
        // tests' probe; it is printed as well as it can be.
        if (item.kind == EditKind::kInteger) {
          AppendInteger(record_, value.IsInteger() ? value.Integer() : 0,
                        item.width);
        } else if (item.kind == EditKind::kText) {
          AppendText(record_, value.Text(), item.width);
        } else {
          AppendFixed(record_,
                      value.IsReal() ? value.Real()
                                     : static_cast<double>(value.Integer()),
                      item.width, item.decimals);
        }
        break;
      }
    }
  }
  PlaceRecord();
  if (holdRequested) state_.held = true;
}

void RecordOutput::PlaceRecord() {
  if (record_.empty()) record_.push_back(' ');
  placed_.clear();
  if (state_.held) {
    placed_.append(record_);
  } else {
    placed_.append(ControlSequence(record_[0], state_.lineOpen));
    placed_.append(record_, 1);
  }
  WriteRaw(placed_);
  state_.lineOpen = true;
  state_.held = false;
}

void RecordOutput::BeginInput() {
  if (state_.lineOpen && !state_.held) WriteRaw(kLineEnd);
  state_.held = false;
}

void RecordOutput::EndInput() { state_.lineOpen = false; }

void RecordOutput::FinishOutput() {
  if (state_.lineOpen) WriteRaw(kLineEnd);
  state_.lineOpen = false;
}

void RecordOutput::WriteRaw(std::string_view bytes) {
  if (failure_ != 0 || bytes.empty()) return;
  failure_ = sink_.Write(bytes);
}

}  // namespace torvex

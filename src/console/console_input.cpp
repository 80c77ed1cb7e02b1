#include "console/console_input.h"

#include <algorithm>

namespace torvex {
namespace {

constexpr char kEndOfFileMark = 26;
constexpr int kEndsAtTerminal = 3;
// What DigitValue gives for a character that is no digit: above every base
// (2 to 36), so the test against the base rejects it.
constexpr int kNotADigit = 99;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool EndsValue(char c) { return IsBlank(c) || c == ',' || c == '/'; }

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return kNotADigit;
}

// Number rules: [sign] (digits | [base] '#' digits). Decimal magnitudes up to
// 2147483647; radix magnitudes below 2^32, taken as a two's-complement
// pattern that the sign then negates.
ReadStatus ParseNumber(std::string_view text, std::int32_t& value) {
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  const std::string_view body = text.substr(pos);
  if (body.empty()) {  // a sign alone reads as 0
    value = 0;
    return ReadStatus::kValue;
  }
  const std::size_t hash = body.find('#');
  if (hash == std::string_view::npos) {
    std::int64_t magnitude = 0;
    for (const char c : body) {
      if (c < '0' || c > '9') return ReadStatus::kMalformed;
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > INT32_MAX) return ReadStatus::kMalformed;
    }
    const auto m = static_cast<std::int32_t>(magnitude);
    value = negative ? -m : m;
    return ReadStatus::kValue;
  }

  int base = 0;
  for (const char c : body.substr(0, hash)) {
    if (c < '0' || c > '9') return ReadStatus::kMalformed;
    base = base * 10 + (c - '0');
    if (base > 36) return ReadStatus::kMalformed;
  }
  if (base == 0) base = 16;
  if (base < 2) return ReadStatus::kMalformed;
  const std::string_view digits = body.substr(hash + 1);
  if (digits.empty()) return ReadStatus::kMalformed;
  std::uint64_t magnitude = 0;
  for (const char c : digits) {
    const int d = DigitValue(c);  // a second '#' or a sign is no digit
    if (d >= base) return ReadStatus::kMalformed;
    magnitude = magnitude * static_cast<std::uint64_t>(base) +
                static_cast<std::uint64_t>(d);
    if (magnitude > UINT32_MAX) return ReadStatus::kMalformed;
  }
  auto pattern = static_cast<std::uint32_t>(magnitude);
  if (negative) pattern = 0U - pattern;
  value = static_cast<std::int32_t>(pattern);
  return ReadStatus::kValue;
}

}  // namespace

ReadStatus ParseValueText(std::string_view text, std::int32_t& value,
                          bool& zeroRepeat) {
  zeroRepeat = false;
  if (text.empty() || text[0] == '\'' || text[0] == '(') {
    return ReadStatus::kMalformed;
  }
  const std::size_t star = text.find('*');
  if (star != std::string_view::npos) {
    std::int32_t repeat = 0;
    if (ParseNumber(text.substr(0, star), repeat) != ReadStatus::kValue) {
      return ReadStatus::kMalformed;
    }
    if (repeat == 0) {
      zeroRepeat = true;
      return ReadStatus::kMalformed;
    }
    text = text.substr(star + 1);
    // The value proper must follow the asterisk directly, and only once.
    if (text.empty() || text.find('*') != std::string_view::npos) {
      return ReadStatus::kMalformed;
    }
  }
  return ParseNumber(text, value);
}

bool LineReader::Refill() {
  chunkPos_ = 0;
  chunkLength_ = source_.Read(chunk_.data(), chunk_.size());
  return chunkLength_ != 0;
}

LineReader::Line LineReader::Next() {
  std::size_t total = 0;  // characters of the line, stored or not
  bool any = false;
  bool sawLineFeed = false;
  char last = 0;
  char beforeLast = 0;
  while (!sawLineFeed) {
    if (chunkPos_ == chunkLength_ && !Refill()) break;
    const char* begin = chunk_.data() + chunkPos_;
    const char* end = chunk_.data() + chunkLength_;
    const char* stop = std::find(begin, end, '\n');
    any = true;
    for (const char* p = begin; p != stop; ++p) {
      if (total < line_.size()) line_[total] = *p;
      ++total;
      beforeLast = last;
      last = *p;
    }
    chunkPos_ = static_cast<std::size_t>(stop - chunk_.data());
    if (stop != end) {
      sawLineFeed = true;
      ++chunkPos_;
    }
  }
  Line line;
  if (!any) {
    line.endOfStream = true;
    return line;
  }
  if (sawLineFeed && total > 0 && last == '\r') {  // CR LF line end
    --total;
    last = beforeLast;
  }
  line.endOfFileMark = total > 0 && last == kEndOfFileMark;
  line.overlong = total > kInputRecordLength;
  line.text =
      std::string_view(line_.data(), std::min(total, kInputRecordLength));
  return line;
}

LineReader::Line ConsoleInput::NextLine() {
  LineReader::Line line = lines_.Next();
  endsInARow_ = line.endOfStream ? endsInARow_ + 1 : 0;
  return line;
}

ReadStatus ConsoleInput::EndStatus(const LineReader::Line& line) const {
  return line.endOfStream && ReadError() != 0 ? ReadStatus::kReadError
                                              : ReadStatus::kEndOfInput;
}

bool ConsoleInput::InputEnded() const {
  return endsInARow_ >= (terminal_ ? kEndsAtTerminal : 1);
}

void ConsoleInput::BeginInput() {
  if (shared_ != nullptr) shared_->BeginInput();
}

void ConsoleInput::EndInput() {
  if (shared_ != nullptr) shared_->EndInput();
}

ReadStatus ConsoleInput::ReadInteger(std::int32_t& target) {
  BeginInput();
  for (;;) {
    const LineReader::Line line = NextLine();
    if (line.endOfStream || line.endOfFileMark) return EndStatus(line);
    if (line.overlong) return ReadStatus::kMalformed;
    const std::string_view text = line.text;
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos == text.size()) {  // nothing on this line: go on with the next
      EndInput();
      continue;
    }
    if (text[pos] == ',' || text[pos] == '/') {  // no value
      EndInput();
      return ReadStatus::kValue;
    }
    std::size_t end = pos;
    while (end < text.size() && !EndsValue(text[end])) ++end;
    std::int32_t value = 0;
    bool zeroRepeat = false;
    const ReadStatus status =
        ParseValueText(text.substr(pos, end - pos), value, zeroRepeat);
    // A read that fails before reaching the line end leaves the line open:
    // an opening apostrophe or parenthesis and a zero repeat count are seen
    // at once, any other fault when the value ends.
    const bool failsAtOnce =
        zeroRepeat || text[pos] == '\'' || text[pos] == '(';
    if (status == ReadStatus::kValue) {
      target = value;
      EndInput();
    } else if (end == text.size() && !failsAtOnce) {
      EndInput();
    }
    return status;
  }
}

ReadStatus ConsoleInput::ReadLetter(char& target) {
  BeginInput();
  const LineReader::Line line = NextLine();
  if (line.endOfStream || line.endOfFileMark) return EndStatus(line);
  if (line.overlong) return ReadStatus::kMalformed;
  target = line.text.empty() ? ' ' : line.text[0];
  EndInput();
  return ReadStatus::kValue;
}

}  // namespace torvex

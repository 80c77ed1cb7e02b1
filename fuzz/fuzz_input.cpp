// Fuzzes console input: ReadInteger and ReadLetter over arbitrary bytes, with
// the line state shared and not shared.
//
// Input layout:
//   byte 0: bit 0 shares the line state with a record output (standard
//           input and output both terminals), bit 1 makes standard input a
//           terminal, bits 2-4 pick the size of the pieces in which the
//           stream hands out its bytes, bit 5 lets a piece run past a line
//           end (the reader then buffers several lines at once, and only
//           the checks on the bytes taken are left out);
//   byte 1: the kinds of the reads, one bit each, used in turn (1 letter,
//           0 integer);
//   byte 2: one bit per read, used in turn: with a shared line state, 1
//           writes a held prompt before the read, 0 a record that is not
//           held;
//   the rest: the bytes of standard input.
//
// Every read is checked against a model of the line structure, written here
// independently of the reader: which lines the read may consume (ReadLetter
// exactly one; ReadInteger the empty and blank lines before its answer line,
// and that line), the status a line's shape implies, that a read which does
// not succeed leaves its target alone, and that a value read back from its
// own decimal text is itself. The stream is wrapped so that the bytes taken
// from it are counted and, unless bit 5 is set, never run past the line end
// the reader asked for.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "console/console_input.h"
#include "console/record_format.h"
#include "console/record_output.h"
#include "fuzz_support.h"
#include "testing/string_stream.h"

namespace torvex::fuzz {
namespace {

constexpr LayoutFor<> HeldPromptLayout = "(5X, 'ENTER NUMBER OF TERMS ', \\)";
constexpr LayoutFor<> PlainRecordLayout = "(/, 5X, '**WARNING**')";

constexpr std::array<std::size_t, 8> kPieceSizes = {1,  2,   3,    7,
                                                    64, 131, 4096, 5000};
constexpr char kEndOfFileMark = 26;

// Hands out the stream in pieces of at most `piece` bytes. With
// `stopAtLineFeed` no piece runs past the next LF: a reader that asks for the
// next line then takes exactly the bytes of that line, and `BytesDelivered()`
// says how far it has read.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string_view bytes, std::size_t piece, bool stopAtLineFeed)
      : bytes_(bytes), piece_(piece), stopAtLineFeed_(stopAtLineFeed) {}

  std::size_t Read(char* buffer, std::size_t capacity) override {
    std::size_t n = std::min({capacity, piece_, bytes_.size() - pos_});
    const std::size_t lineFeed = bytes_.find('\n', pos_);
    if (stopAtLineFeed_ && lineFeed != std::string_view::npos) {
      n = std::min(n, lineFeed + 1 - pos_);
    }
    bytes_.copy(buffer, n, pos_);
    pos_ += n;
    return n;
  }
  std::size_t BytesDelivered() const { return pos_; }

 private:
  std::string_view bytes_;
  std::size_t piece_;
  bool stopAtLineFeed_;
  std::size_t pos_ = 0;
};

// One line of the stream as the model sees it.
struct ModelLine {
  std::string_view text;  // without LF and the CR in front of it
  std::size_t end = 0;    // offset just past the line, its LF included
  bool endOfFileMark = false;
  bool overlong = false;
  bool blank = false;  // empty, or blanks and tabs only
};

std::vector<ModelLine> SplitLines(std::string_view bytes) {
  std::vector<ModelLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t lineFeed = bytes.find('\n', start);
    ModelLine line;
    if (lineFeed == std::string_view::npos) {  // last line, no line end
      line.text = bytes.substr(start);
      line.end = bytes.size();
    } else {
      line.text = bytes.substr(start, lineFeed - start);
      if (line.text.ends_with('\r')) line.text.remove_suffix(1);
      line.end = lineFeed + 1;
    }
    line.endOfFileMark = line.text.ends_with(kEndOfFileMark);
    line.overlong = line.text.size() > kInputRecordLength;
    line.blank = line.text.find_first_not_of(" \t") == std::string_view::npos;
    lines.push_back(line);
    start = line.end;
  }
  return lines;
}

// The decimal text of `value`. The smallest value has no decimal form that
// reads back (its magnitude is above the decimal limit), so it is written in
// the radix form, which does.
std::string ValueText(std::int32_t value) {
  if (value == std::numeric_limits<std::int32_t>::min()) return "16#80000000";
  return std::to_string(value);
}

void CheckReadsBack(std::int32_t value) {
  if (value == std::numeric_limits<std::int32_t>::min()) {
    StringSource decimal("-2147483648\n");
    ConsoleInput reader(decimal, nullptr, false);
    std::int32_t target = 0;
    Check(reader.ReadInteger(target) == ReadStatus::kMalformed && target == 0,
          "-2147483648 in decimal is malformed");
  }
  const std::string text = ValueText(value) + "\n";
  StringSource source(text);
  ConsoleInput again(source, nullptr, false);
  std::int32_t target = value == 0 ? 1 : 0;
  Check(again.ReadInteger(target) == ReadStatus::kValue,
        "a value's text reads back");
  Check(target == value, "a value read back from its text is itself");
}

class Session {
 public:
  Session(const std::uint8_t* data, std::size_t size)
      : mode_(data[0]),
        kinds_(data[1]),
        prompts_(data[2]),
        bytes_(reinterpret_cast<const char*>(data + 3), size - 3),
        lines_(SplitLines(bytes_)),
        source_(bytes_, kPieceSizes[(mode_ >> 2) & 7], !WholeChunks()),
        out_(sink_),
        in_(source_, Shared() ? &out_ : nullptr, Terminal()) {}

  void Run() {
    // The stream's lines, then three reads more at its end.
    std::size_t reads = 0;
    while (next_ < lines_.size() || endsInARow_ < 3) {
      const bool letter = ((kinds_ >> (reads % 8)) & 1) != 0;
      if (Shared()) {
        const bool held = ((prompts_ >> (reads % 8)) & 1) != 0;
        out_.WriteStatement(held ? HeldPromptLayout : PlainRecordLayout);
      }
      if (letter) {
        ReadOneLetter();
      } else {
        ReadOneInteger();
      }
      Check(in_.InputEnded() == (endsInARow_ >= (Terminal() ? 3 : 1)),
            "InputEnded after one end of a pipe, three at a terminal");
      ++reads;
    }
    out_.FinishOutput();
    sink_.CheckComplete();
  }

 private:
  bool Shared() const { return (mode_ & 1) != 0; }
  bool WholeChunks() const { return (mode_ & 0x20) != 0; }
  // A shared line state means both ends are terminals.
  bool Terminal() const { return (mode_ & 3) != 0; }

  // Whether the reader stands where it must after a read that ended after
  // line `next_ - 1`, or where it stood when the read consumed nothing.
  bool TookExpectedBytes(std::size_t before) const {
    if (WholeChunks()) return true;  // the reader may buffer ahead
    const std::size_t expected =
        next_ == 0 ? before : std::max(before, lines_[next_ - 1].end);
    return source_.BytesDelivered() == expected;
  }

  void ReadOneLetter() {
    const std::size_t before = source_.BytesDelivered();
    constexpr char kSentinel = '\x7f';
    char target = kSentinel;
    const ReadStatus status = in_.ReadLetter(target);
    if (next_ == lines_.size()) {
      Check(status == ReadStatus::kEndOfInput,
            "ReadLetter at the end of the stream is an end of input");
      Check(target == kSentinel, "ReadLetter at the end leaves its target");
      Check(TookExpectedBytes(before), "nothing read past the end");
      ++endsInARow_;
      return;
    }
    const ModelLine& line = lines_[next_++];
    endsInARow_ = 0;
    Check(TookExpectedBytes(before), "ReadLetter consumes exactly one line");
    if (line.endOfFileMark) {
      Check(status == ReadStatus::kEndOfInput,
            "a line ending in byte 26 is an end of input");
      Check(target == kSentinel, "an end of input leaves the letter alone");
    } else if (line.overlong) {
      Check(status == ReadStatus::kMalformed, "an overlong line is malformed");
      Check(target == kSentinel, "a malformed line leaves the letter alone");
    } else {
      Check(status == ReadStatus::kValue,
            "ReadLetter succeeds on an ordinary line");
      Check(target == (line.text.empty() ? ' ' : line.text[0]),
            "ReadLetter gives the line's first character, a blank if empty");
    }
  }

  void ReadOneInteger() {
    const std::size_t before = source_.BytesDelivered();
    constexpr std::int32_t kSentinel = -123456789;
    std::int32_t target = kSentinel;
    const ReadStatus status = in_.ReadInteger(target);
    const std::size_t first = next_;
    // The empty and blank lines before the answer line are passed over.
    while (next_ < lines_.size() && lines_[next_].blank &&
           !lines_[next_].endOfFileMark && !lines_[next_].overlong) {
      ++next_;
    }
    if (next_ == lines_.size()) {
      Check(status == ReadStatus::kEndOfInput,
            "ReadInteger at the end of the stream is an end of input");
      Check(target == kSentinel, "an end of input leaves the target alone");
      Check(TookExpectedBytes(before),
            "ReadInteger consumes only the blank lines before the end");
      endsInARow_ = next_ == first ? endsInARow_ + 1 : 1;
      return;
    }
    const ModelLine& line = lines_[next_++];
    endsInARow_ = 0;
    Check(TookExpectedBytes(before),
          "ReadInteger consumes the blank lines and its answer line only");
    if (line.endOfFileMark) {
      Check(status == ReadStatus::kEndOfInput,
            "a line ending in byte 26 is an end of input");
      Check(target == kSentinel, "an end of input leaves the target alone");
      return;
    }
    if (line.overlong) {
      Check(status == ReadStatus::kMalformed, "an overlong line is malformed");
      Check(target == kSentinel, "a malformed line leaves the target alone");
      return;
    }
    const char lead = line.text[line.text.find_first_not_of(" \t")];
    if (lead == ',' || lead == '/') {
      Check(status == ReadStatus::kValue && target == kSentinel,
            "a lone comma or slash succeeds and keeps the target");
      return;
    }
    if (status != ReadStatus::kValue) {
      Check(status == ReadStatus::kMalformed,
            "an answer line gives a value or is malformed");
      Check(target == kSentinel, "a failed read leaves the target alone");
      return;
    }
    CheckReadsBack(target);
  }

  std::uint8_t mode_;
  std::uint8_t kinds_;
  std::uint8_t prompts_;
  std::string_view bytes_;
  std::vector<ModelLine> lines_;
  PieceSource source_;
  CheckedSink sink_;
  RecordOutput out_;
  ConsoleInput in_;
  std::size_t next_ = 0;  // the first line no read has consumed
  int endsInARow_ = 0;    // reads in a row that met the end of the stream
};

}  // namespace
}  // namespace torvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 3) return 0;
  torvex::fuzz::Session session(data, size);
  session.Run();
  return 0;
}

// Console input: free-form whole numbers and one-letter answers, one answer
// line each. A read never writes a message and never ends the program; it
// returns a ReadStatus and the caller asks again on anything but kValue.
//
// ReadInteger, by example (target starting at 9):
//   "42"  "  42  "  "+42"  "042"  "3*42"   -> 42, kValue
//   "-7" -> -7        "+" or "-" -> 0       "3 5"  "3,5" -> 3
//   ""  then "4"      -> 4 (empty and blank lines are passed over)
//   ","  "  ,"  "/"   -> 9, kValue (no value; the target keeps its value)
//   "16#FF" "#ff"     -> 255   "2#101" -> 5   "16#FFFFFFFF" -> -1
//   "2147483647"      -> 2147483647
//   kMalformed, target unchanged:
//     "2.5" "1E3" "12ABC" "ABC" "+-1" "2147483648" "-2147483648"
//     "37#1" "16#G" "1#1" "16#" "0*7" "*7" "3*" "3* 7" "2*3*4" "'A'" "(1,2)"
//     any line longer than 132 characters
// ReadLetter: the first character exactly; an empty line gives a blank.
//   "YES" -> 'Y'   "" -> ' '   " y" -> ' '
// A line whose last character is byte 26, or the end of the stream, gives
// kEndOfInput, and a failed read of the stream kReadError, both with the
// target unchanged.
//
// When the line state is shared (both ends are terminals), every read calls
// BeginInput first and EndInput when it takes in the line end of an answer.
#ifndef TORVEX_CONSOLE_CONSOLE_INPUT_H_
#define TORVEX_CONSOLE_CONSOLE_INPUT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/byte_stream.h"
#include "console/record_output.h"

namespace torvex {

// What one read gives. Only kValue sets (or, for an answer with no value,
// keeps) the target; on any other status the caller asks again.
enum class ReadStatus {
  kValue,       // an answer
  kEndOfInput,  // the stream has ended, or the line ended in byte 26
  kMalformed,   // an answer that is no number, or a line that is too long
  kReadError,   // the stream could not be read (ReadError tells why)
};

// The console input record: answer lines up to this length are read whole.
inline constexpr std::size_t kInputRecordLength = 132;

// Parses one value text (no blanks, commas or slashes in it) by the number
// rules, repeat prefix included. Returns kValue and sets `value`, or
// kMalformed. `zeroRepeat` is set when the text failed on a repeat count
// of 0, which a reader notices before it reaches the end of the value.
ReadStatus ParseValueText(std::string_view text, std::int32_t& value,
                          bool& zeroRepeat);

// Splits the byte stream into lines of bounded length.
class LineReader {
 public:
  struct Line {
    bool endOfStream = false;    // no line: the stream has ended
    bool endOfFileMark = false;  // the line's last character was byte 26
    bool overlong = false;       // longer than the input record; text is cut
    std::string_view text;       // without the line end (LF or CR LF)
  };

  explicit LineReader(ByteSource& source) : source_(source) {}
  // The returned text stays valid until the next call.
  Line Next();
  // The errno of a failed read, 0 while none has failed. A failed read ends
  // the stream like its real end, and this tells the two apart.
  int ReadError() const { return source_.ReadError(); }

 private:
  bool Refill();

  ByteSource& source_;
  std::array<char, 4096> chunk_{};
  std::size_t chunkPos_ = 0;
  std::size_t chunkLength_ = 0;
  std::array<char, kInputRecordLength + 1> line_{};
};

class ConsoleInput {
 public:
  // `shared` is the record output whose line state the reads share, or null
  // when it is not shared. `terminal` tells whether standard input is a
  // terminal, where an end of input is not final.
  ConsoleInput(ByteSource& source, RecordOutput* shared, bool terminal)
      : lines_(source), shared_(shared), terminal_(terminal) {}

  ReadStatus ReadInteger(std::int32_t& target);
  ReadStatus ReadLetter(char& target);

  // True once input has ended for good: at the first end of the stream when
  // standard input is not a terminal; at a terminal, after three ends of the
  // stream in a row with no line read between them.
  bool InputEnded() const;

  // The errno of a failed read of the input, 0 while none has failed. A
  // failure is not an end of input: the program stops with an error.
  int ReadError() const { return lines_.ReadError(); }

 private:
  // The next line, with the bookkeeping of ends of the stream.
  LineReader::Line NextLine();
  // The status of a read that met `line`, an end of input.
  ReadStatus EndStatus(const LineReader::Line& line) const;
  void BeginInput();
  void EndInput();

  LineReader lines_;
  RecordOutput* shared_;
  bool terminal_;
  int endsInARow_ = 0;
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_CONSOLE_INPUT_H_

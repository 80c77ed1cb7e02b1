#include "console/console_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "testing/string_stream.h"

namespace torvex {
namespace {

using enum ReadStatus;

constexpr RecordFormat kPrompt = "(1X, 'Q ', \\)";

// Reads one answer at a shared terminal after a held prompt, then checks
// where the next read starts by reading the marker line "Z" after it.
struct IntegerCase {
  std::string_view lines;  // the answer lines, each with its line end
  ReadStatus status;
  std::int32_t value;  // the target afterwards (it starts at 9)
  bool endInput;       // whether the read took in a line end
};

void CheckInteger(const IntegerCase& c) {
  SCOPED_TRACE(std::string(c.lines));
  const std::string input = std::string(c.lines) + "Z\n";
  StringSink sink;
  StringSource source(input);
  RecordOutput out(sink);
  ConsoleInput in(source, &out, /*terminal=*/true);
  out.WriteStatement(kPrompt);
  std::int32_t target = 9;
  const ReadStatus status = in.ReadInteger(target);
  EXPECT_EQ(c.status, status);
  EXPECT_EQ(c.value, target);
  EXPECT_EQ(c.endInput, !out.LineState().lineOpen);
  EXPECT_EQ("Q ", sink.Text());  // a read writes nothing here
  char letter = '?';
  EXPECT_EQ(kValue, in.ReadLetter(letter));
  EXPECT_EQ('Z', letter);
}

TEST(ReadIntegerTest, Values) {
  const IntegerCase cases[] = {
      {"42\n", kValue, 42, true},
      {"   42\n", kValue, 42, true},
      {"\t42\t\n", kValue, 42, true},
      {"42   \n", kValue, 42, true},
      {"+42\n", kValue, 42, true},
      {"042\n", kValue, 42, true},
      {"-7\n", kValue, -7, true},
      {"+\n", kValue, 0, true},
      {"-\n", kValue, 0, true},
      {"3 5\n", kValue, 3, true},
      {"3,5\n", kValue, 3, true},
      {"3/5\n", kValue, 3, true},
      {"\n   \n4\n", kValue, 4, true},
      {"42\r\n", kValue, 42, true},
      {"2147483647\n", kValue, 2147483647, true},
      {"-2147483647\n", kValue, -2147483647, true},
      {"16#FF\n", kValue, 255, true},
      {"#ff\n", kValue, 255, true},
      {"0#ff\n", kValue, 255, true},
      {"2#101\n", kValue, 5, true},
      {"36#z\n", kValue, 35, true},
      {"16#FFFFFFFF\n", kValue, -1, true},
      {"16#80000000\n", kValue, -2147483647 - 1, true},
      {"-16#FFFFFFFF\n", kValue, 1, true},
      {"-16#10\n", kValue, -16, true},
      {"3*7\n", kValue, 7, true},
      {"16#2*7\n", kValue, 7, true},
      {"-1*7\n", kValue, 7, true},
  };
  for (const IntegerCase& c : cases) CheckInteger(c);
}

TEST(ReadIntegerTest, NoValueKeepsTheTarget) {
  const IntegerCase cases[] = {
      {",\n", kValue, 9, true},
      {"   ,\n", kValue, 9, true},
      {"/\n", kValue, 9, true},
      {", 5\n", kValue, 9, true},
  };
  for (const IntegerCase& c : cases) CheckInteger(c);
}

TEST(ReadIntegerTest, MalformedKeepsTheTarget) {
  const IntegerCase cases[] = {
      // The fault shows when the value ends at the line end.
      {"2.5\n", kMalformed, 9, true},
      {"1E3\n", kMalformed, 9, true},
      {"12ABC\n", kMalformed, 9, true},
      {"ABC\n", kMalformed, 9, true},
      {"+-1\n", kMalformed, 9, true},
      {"2147483648\n", kMalformed, 9, true},
      {"-2147483648\n", kMalformed, 9, true},
      {"99999999999999999999\n", kMalformed, 9, true},
      {"37#1\n", kMalformed, 9, true},
      {"1#1\n", kMalformed, 9, true},
      {"16#G\n", kMalformed, 9, true},
      {"2#102\n", kMalformed, 9, true},
      {"16#1#1\n", kMalformed, 9, true},
      {"16#\n", kMalformed, 9, true},
      {"16#100000000\n", kMalformed, 9, true},
      {"16#-1\n", kMalformed, 9, true},
      {"3*\n", kMalformed, 9, true},
      {"2*3*4\n", kMalformed, 9, true},
      {"3**4\n", kMalformed, 9, true},
      // More text after the value on its line: the line stays open.
      {"ABC 5\n", kMalformed, 9, false},
      {"2.5 \n", kMalformed, 9, false},
      {"3* 7\n", kMalformed, 9, false},
      {"3*,\n", kMalformed, 9, false},
      // Seen at once, before the line end.
      {"0*7\n", kMalformed, 9, false},
      {"*7\n", kMalformed, 9, false},
      {"'A'\n", kMalformed, 9, false},
      {"'open\n", kMalformed, 9, false},
      {"(1,2)\n", kMalformed, 9, false},
  };
  for (const IntegerCase& c : cases) CheckInteger(c);
}

TEST(ReadIntegerTest, LineLengthLimit) {
  const std::string fits = std::string(131, ' ') + "7\n";
  const std::string overlong = std::string(132, ' ') + "7\n";
  CheckInteger({fits, kValue, 7, true});
  CheckInteger({overlong, kMalformed, 9, false});
}

TEST(ReadIntegerTest, EndOfInput) {
  struct Case {
    std::string_view input;
    bool endsForGood;  // outside a terminal
    bool lineOpen;     // no line end was taken in
  } const cases[] = {
      {"", true, true},
      {"\n\n", true, false},      // empty lines, then the end of the stream
      {"42\x1a\n", false, true},  // byte 26 last: the line is dropped
      {"\x1a\r\n", false, true},
      {"\x1a", false, true},  // the same without a line end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    StringSink sink;
    StringSource source(c.input);
    RecordOutput out(sink);
    ConsoleInput in(source, &out, /*terminal=*/false);
    out.WriteStatement(kPrompt);
    std::int32_t target = 9;
    EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
    EXPECT_EQ(9, target);
    EXPECT_EQ(c.lineOpen, out.LineState().lineOpen);
    EXPECT_EQ(c.endsForGood, in.InputEnded());
  }
}

TEST(ReadIntegerTest, LastLineWithoutLineEndIsALine) {
  StringSource source("12");
  ConsoleInput in(source, nullptr, false);
  std::int32_t target = 0;
  EXPECT_EQ(kValue, in.ReadInteger(target));
  EXPECT_EQ(12, target);
  EXPECT_FALSE(in.InputEnded());
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_TRUE(in.InputEnded());
}

TEST(ReadIntegerTest, AtATerminalTheThirdEndInARowIsFinal) {
  StringSource source("");
  ConsoleInput in(source, nullptr, /*terminal=*/true);
  std::int32_t target = 0;
  char letter = ' ';
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_FALSE(in.InputEnded());
  EXPECT_EQ(kEndOfInput, in.ReadLetter(letter));
  EXPECT_FALSE(in.InputEnded());
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_TRUE(in.InputEnded());
}

// A source that hands out one script of chunks, a chunk per read; an empty
// chunk is one end of the stream, as a Ctrl-D gives at a terminal.
class ScriptSource final : public ByteSource {
 public:
  ScriptSource(std::initializer_list<std::string_view> chunks)
      : chunks_(chunks) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    if (next_ == chunks_.size()) return 0;
    const std::string_view c = chunks_[next_++];
    const std::size_t n = std::min(capacity, c.size());
    std::copy_n(c.data(), n, buffer);
    return n;
  }

 private:
  std::vector<std::string_view> chunks_;
  std::size_t next_ = 0;
};

TEST(ReadIntegerTest, AnyLineResetsTheCountOfEnds) {
  ScriptSource source({"", "", "\n", "", "", "x\n", "", ""});
  ConsoleInput in(source, nullptr, /*terminal=*/true);
  std::int32_t target = 0;
  char letter = ' ';
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_EQ(kValue, in.ReadLetter(letter));  // the empty line
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_EQ(kMalformed,
            in.ReadInteger(target));  // "x", malformed, still a line
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_FALSE(in.InputEnded());
  EXPECT_EQ(kEndOfInput, in.ReadInteger(target));
  EXPECT_TRUE(in.InputEnded());
}

// A failed read of the stream is no end of input: both reads say so, and
// the line read before the failure is still an answer.
TEST(ConsoleInputTest, FailedReadIsAReadError) {
  FailingSource source("7\n", EIO);
  ConsoleInput in(source, nullptr, /*terminal=*/true);
  std::int32_t target = 0;
  char letter = '?';
  EXPECT_EQ(kValue, in.ReadInteger(target));
  EXPECT_EQ(7, target);
  EXPECT_EQ(kReadError, in.ReadInteger(target));
  EXPECT_EQ(kReadError, in.ReadLetter(letter));
  EXPECT_EQ(7, target);
  EXPECT_EQ('?', letter);
  EXPECT_EQ(EIO, in.ReadError());
}

TEST(ReadIntegerTest, ALineMaySpanSeveralChunks) {
  ScriptSource source({"1", "2", "3\r", "\n"});
  ConsoleInput in(source, nullptr, false);
  std::int32_t target = 0;
  EXPECT_EQ(kValue, in.ReadInteger(target));
  EXPECT_EQ(123, target);
}

TEST(ReadIntegerTest, HugeLineIsMalformedAndDiscardedWhole) {
  std::string input(1 << 20, '7');
  input += "\n5\n";
  StringSource source(input);
  ConsoleInput in(source, nullptr, false);
  std::int32_t target = 0;
  EXPECT_EQ(kMalformed, in.ReadInteger(target));
  EXPECT_EQ(kValue, in.ReadInteger(target));
  EXPECT_EQ(5, target);
}

TEST(ReadLetterTest, FirstCharacterExactly) {
  struct Case {
    std::string_view input;
    ReadStatus status;
    char letter;
  } const cases[] = {
      {"YES\n", kValue, 'Y'},  {"y\n", kValue, 'y'},
      {"\n", kValue, ' '},     {" Y\n", kValue, ' '},
      {"\tY\n", kValue, '\t'}, {"n\r\n", kValue, 'n'},
      {"", kEndOfInput, '?'},  {"Y\x1a\n", kEndOfInput, '?'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    StringSink sink;
    StringSource source(c.input);
    RecordOutput out(sink);
    ConsoleInput in(source, &out, true);
    out.WriteStatement(kPrompt);
    char letter = '?';
    EXPECT_EQ(c.status, in.ReadLetter(letter));
    EXPECT_EQ(c.letter, letter);
    EXPECT_EQ(c.status == kValue, !out.LineState().lineOpen);
  }
}

TEST(ReadLetterTest, OverlongLineIsMalformed) {
  const std::string input = std::string(133, 'Y') + "\nN\n";
  StringSource source(input);
  ConsoleInput in(source, nullptr, false);
  char letter = '?';
  EXPECT_EQ(kMalformed, in.ReadLetter(letter));
  EXPECT_EQ('?', letter);
  EXPECT_EQ(kValue, in.ReadLetter(letter));
  EXPECT_EQ('N', letter);
}

TEST(ConsoleInputTest, UnsharedReadsLeaveTheLineStateAlone) {
  StringSink sink;
  StringSource source("\n5\nY\n");
  RecordOutput out(sink);
  ConsoleInput in(source, nullptr, false);
  out.WriteStatement(kPrompt);
  std::int32_t target = 0;
  char letter = ' ';
  EXPECT_EQ(kValue, in.ReadInteger(target));
  EXPECT_EQ(kValue, in.ReadLetter(letter));
  EXPECT_TRUE(out.LineState().lineOpen);
  EXPECT_TRUE(out.LineState().held);
}
}  // namespace
}  // namespace torvex

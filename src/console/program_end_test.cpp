#include "console/program_end.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/string_stream.h"

namespace torvex {
namespace {

constexpr RecordFormat kQuestionPrompt = "(1X, 'Q ', \\)";

TEST(StopProgramTest, EndsTheOpenLineThenFarewell) {
  StringSink sink;
  RecordOutput out(sink);
  out.WriteStatement(kQuestionPrompt);
  const ProgramEnd end = StopProgram(out);
  EXPECT_EQ("Q \r\nStop - Program terminated.\r\n", sink.Text());
  EXPECT_EQ(0, end.exitStatus);
  EXPECT_EQ(0, end.outputError);
  EXPECT_EQ(0, end.inputError);
}

// A sink that takes `budget` bytes and fails every write after them.
class ShortSink final : public ByteSink {
 public:
  explicit ShortSink(std::size_t budget) : budget_(budget) {}
  int Write(std::string_view bytes) override {
    // An oversized write is refused whole and leaves the budget as it was.
    if (bytes.size() > budget_) return ENOSPC;
    budget_ -= bytes.size();
    text_.append(bytes);
    return 0;
  }
  const std::string& Text() const { return text_; }

 private:
  std::size_t budget_;
  std::string text_;
};

// A farewell that cannot be written is an output failure, not an end.
TEST(StopProgramTest, UnwrittenFarewellIsAnOutputFailure) {
  ShortSink sink(2);
  RecordOutput out(sink);
  out.WriteStatement(kQuestionPrompt);
  const ProgramEnd end = StopProgram(out);
  EXPECT_EQ("Q ", sink.Text());
  EXPECT_EQ(1, end.exitStatus);
  EXPECT_EQ(ENOSPC, end.outputError);
}

TEST(InputFailureTest, EndsTheOpenLineWithoutFarewell) {
  StringSink sink;
  RecordOutput out(sink);
  out.WriteStatement(kQuestionPrompt);
  const ProgramEnd end = InputFailure(out, EIO);
  EXPECT_EQ("Q \r\n", sink.Text());
  EXPECT_EQ(1, end.exitStatus);
  EXPECT_EQ(0, end.outputError);
  EXPECT_EQ(EIO, end.inputError);
}

}  // namespace
}  // namespace torvex

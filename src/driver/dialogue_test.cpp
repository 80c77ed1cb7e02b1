#include "driver/dialogue.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "testing/dialogue_text.h"
#include "testing/method_tables.h"
#include "testing/string_stream.h"

namespace torvex {
namespace {

using dialogue_text::kFirstAnswerPastTheMenu;
using dialogue_text::kFullBanner;
using dialogue_text::kMenuBody;
using dialogue_text::kShortBanner;

// The menu's empty first record ends an open line, or adds a blank to a
// held one.
const std::string kMenu = std::string("\r\n").append(kMenuBody);
const std::string kMenuAfterHeld = std::string(" ").append(kMenuBody);
constexpr std::string_view kRunAgain =
    "\r\n\r\n\r\n    DO YOU WANT TO RUN AGAIN (Y/N) ";
constexpr std::string_view kRunAgainAfterHeld =
    " \r\n\r\n    DO YOU WANT TO RUN AGAIN (Y/N) ";
constexpr std::string_view kProgressQuestion =
    " \r\n    DO YOU WANT INTERMEDIATE PRINTOUT (Y/N) ";
constexpr std::string_view kTermsPrompt = "     ENTER NUMBER OF TERMS ";
const std::string kChoiceRange = dialogue_text::ChoiceRangeLine();
const std::string kPastTheMenu = std::to_string(kFirstAnswerPastTheMenu);
constexpr std::string_view kFarewell = "\r\nStop - Program terminated.\r\n";

// Each entry writes one line naming the choice it runs and what it was
// called with.
void RecordCall(const MethodCall& call) {
  // The 1X is the control column: it prints as a blank after a held question and becomes a line
  // end after other lines. I11 has room for the longest 32-bit value, sign included.
  static constexpr RecordFormat kCallLayout = "(1X, 'CALL', I2, I2, I11)";
  call.out.WriteStatement(kCallLayout, call.choice.Number(),
                          call.showProgress ? 1 : 0, call.termCount);
}

constexpr MethodTable kRecordingTable =
    method_tables::EveryChoiceRunning(RecordCall);

struct Transcript {
  std::string output;
  ProgramEnd end;
};

// The script holds one answer per line. A script that runs out also returns, because the end of
// input ends the dialogue.
Transcript Talk(std::string_view input, bool terminal = false) {
  StringSink sink;
  StringSource source(input);
  Console console(sink, source, terminal, terminal);
  const ProgramEnd end = RunDialogue(console, kRecordingTable);
  return {sink.Text(), end};
}

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (const std::string_view p : parts) s.append(p);
  return s;
}

TEST(DialogueTest, ChoiceTwoRunsAtOnceAndNEnds) {
  const Transcript run = Talk("2\nN\n");
  EXPECT_EQ(
      Cat({kFullBanner, kMenu, " CALL 2 0          0", kRunAgain, kFarewell}),
      run.output);
  EXPECT_EQ(0, run.end.exitStatus);
}

TEST(DialogueTest, OutOfRangeChoiceGivesTheShortBanner) {
  for (const std::string& answer :
       {std::string("0"), kPastTheMenu, std::string("-1"),
        std::string("2147483647"), std::string(",")}) {
    SCOPED_TRACE(answer);
    const Transcript run = Talk(answer + "\n2\nN\n");
    EXPECT_EQ(Cat({kFullBanner, kMenu, kChoiceRange, kShortBanner, kMenu,
                   " CALL 2 0          0", kRunAgain, kFarewell}),
              run.output);
  }
}

TEST(DialogueTest, MalformedChoiceBringsBackTheMenuAlone) {
  // Neither abc nor 2.5 is read as an integer, so the range message and the short banner do not
  // appear.
  const Transcript run = Talk("abc\n2.5\n2\nN\n");
  EXPECT_EQ(Cat({kFullBanner, kMenu, kMenuAfterHeld, kMenuAfterHeld,
                 " CALL 2 0          0", kRunAgain, kFarewell}),
            run.output);
}

// Only the first character counts, so " Y" is a blank and means no. An empty line is an answer
// too: it turns the flag off and does not repeat the question.
TEST(DialogueTest, PrintoutQuestionTakesAnyFirstCharacter) {
  struct Case {
    std::string_view answer;
    std::string_view call;
  } const cases[] = {
      {"y", " CALL 1 1         25"},   {"Y", " CALL 1 1         25"},
      {"YES", " CALL 1 1         25"}, {"n", " CALL 1 0         25"},
      {"x", " CALL 1 0         25"},   {" Y", " CALL 1 0         25"},
      {"", " CALL 1 0         25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Transcript run = Talk("1\n" + std::string(c.answer) + "\n25\nN\n");
    EXPECT_EQ(Cat({kFullBanner, kMenu, kProgressQuestion, kTermsPrompt, c.call,
                   kRunAgain, kFarewell}),
              run.output);
  }
}

TEST(DialogueTest, LoneCommaKeepsThePreviousAnswers) {
  // Second run: a comma for the choice and for the count.
  const Transcript run = Talk("4\nY\n7\nY\n,\nN\n,\nN\n");
  // The banner follows the held run-again question, so its control column prints as a blank and
  // substr(2) drops the line end that kShortBanner starts with.
  EXPECT_EQ(Cat({kFullBanner, kMenu, kProgressQuestion, kTermsPrompt,
                 " CALL 4 1          7", kRunAgain, " ", kShortBanner.substr(2),
                 kMenu, kProgressQuestion, kTermsPrompt, " CALL 4 0          7",
                 kRunAgain, kFarewell}),
            run.output);
}

// The menu answer that a comma keeps is the last number given, in range or
// not: after the first number past the menu the comma repeats it, and its
// complaint.
TEST(DialogueTest, LoneCommaAfterAnOutOfRangeNumberRepeatsIt) {
  const Transcript run = Talk("2\nY\n" + kPastTheMenu + "\n,\n2\nN\n");
  EXPECT_EQ(Cat({kFullBanner, kMenu, " CALL 2 0          0", kRunAgain, " ",
                 kShortBanner.substr(2), kMenu, kChoiceRange, kShortBanner,
                 kMenu, kChoiceRange, kShortBanner, kMenu,
                 " CALL 2 0          0", kRunAgain, kFarewell}),
            run.output);
}

// The arctangent identity and the dump ask no printout question.
TEST(DialogueTest, ChoicesWithoutTheQuestionKeepTheOldPrintoutFlag) {
  const std::string dump = std::to_string(Number(MethodId::kDigitDump));
  EXPECT_NE(std::string::npos,
            Talk("1\nY\n1\nY\n" + dump + "\n3\nN\n")
                .output.find(" CALL" + std::string(2 - dump.size(), ' ') +
                             dump + " 1          3"));
  EXPECT_NE(std::string::npos,
            Talk("1\nY\n4\nY\n2\nN\n").output.find(" CALL 2 1          4"));
  EXPECT_NE(std::string::npos,
            Talk("1\nN\n4\nY\n2\nN\n").output.find(" CALL 2 0          4"));
}

TEST(DialogueTest, SlowdownWarningComesBackWhileTheAnswerIsYes) {
  constexpr std::string_view kWarning =
      "\r\n    **WARNING**"
      "\r\n    INTERMEDIATE PRINTOUT FOR JAPANESE METHOD"
      "\r\n    WILL SLOW DOWN THE CALCULATION."
      "\r\n    DO YOU STILL WANT INTERMEDIATE PRINTOUT (Y/N) ";
  constexpr std::string_view kRejected =
      " *****ENTERED NUMBER OF TERMS   1000001 IS GREATER"
      "\r\n*****THAN MAXIMUM OF   1000000 FOR METHOD  3"
      "\r\n*****(JAPANESE METHOD)";
  // Y to the warning keeps the flag, so the first rejected count leads back to the warning. The n
  // clears it, and the second rejected count leads straight to the prompt.
  const Transcript run = Talk("3\nY\nY\n1000001\nn\n1000001\n5\nN\n");
  EXPECT_EQ(Cat({kFullBanner, kMenu, kProgressQuestion, " ", kWarning,
                 kTermsPrompt, kRejected, "\r\n", kWarning, kTermsPrompt,
                 kRejected, "\r\n    ENTER NUMBER OF TERMS ",
                 " CALL 3 0          5", kRunAgain, kFarewell}),
            run.output);
  // Answering no at the first question: no warning at all.
  EXPECT_EQ(std::string::npos, Talk("3\nN\n5\nN\n").output.find("WARNING"));
}

TEST(DialogueTest, CountOnlyWarningFollowsEveryPrompt) {
  constexpr std::string_view kWarning =
      "\r\n    **WARNING**"
      "\r\n    INTERMEDIATE PRINTOUT FOR BROUNCKER METHOD"
      "\r\n    PRINTS OUT THE NUMBER OF TERMS CALCULATED SO FAR."
      "\r\n    THE VALUE OF PI IS CALCULATE AT THE END OF THE LOOP";
  // This warning comes between the prompt and the read, even though the printout was declined. The
  // x is not a number, so prompt and warning are both written again.
  const Transcript run = Talk("7\nN\nx\n5\nN\n");
  EXPECT_EQ(Cat({kFullBanner, kMenu, kProgressQuestion, kTermsPrompt, " ",
                 kWarning, "\r\n    ENTER NUMBER OF TERMS ", " ", kWarning,
                 "\r\nCALL 7 0          5", kRunAgain, kFarewell}),
            run.output);
}

TEST(DialogueTest, RunAgainAsksUntilYesOrNo) {
  // The x, the empty line and " Y" each repeat the question; the plain Y starts the second run.
  const Transcript run = Talk("2\nx\n\n Y\nY\n2\nn\n");
  EXPECT_EQ(Cat({kFullBanner, kMenu, " CALL 2 0          0", kRunAgain,
                 kRunAgainAfterHeld, kRunAgainAfterHeld, kRunAgainAfterHeld,
                 " ", kShortBanner.substr(2), kMenu, " CALL 2 0          0",
                 kRunAgain, kFarewell}),
            run.output);
}

TEST(DialogueTest, EndOfAPipeEndsTheProgramAtAnyQuestion) {
  // The scripts stop, in order, at the menu, the printout question, the count prompt, the
  // run-again question, the slowdown warning and the repeated menu.
  for (const std::string_view input :
       {"", "1\n", "1\nY\n", "1\nY\n5\n", "3\nY\n", "abc\n"}) {
    SCOPED_TRACE(input);
    const Transcript run = Talk(input);
    EXPECT_EQ(0, run.end.exitStatus);
    // Asserted first because the unsigned subtraction below would wrap on a shorter output.
    ASSERT_GE(run.output.size(), kFarewell.size());
    EXPECT_EQ(kFarewell,
              run.output.substr(run.output.size() - kFarewell.size()));
  }
}

TEST(DialogueTest, ByteTwentySixIsNotTheEndOfAPipe) {
  // The byte is read as a malformed menu answer, and the dialogue goes on to the 2.
  const Transcript run = Talk("\x1a\n2\nN\n");
  EXPECT_EQ(Cat({kFullBanner, kMenu, kMenuAfterHeld, " CALL 2 0          0",
                 kRunAgain, kFarewell}),
            run.output);
}

TEST(DialogueTest, TerminalSharesTheLineWithTheAnswer) {
  // The Enter typed at a terminal has already ended the held line, so CALL has no blank before it
  // and the farewell no line end.
  const Transcript run = Talk("2\nN\n", /*terminal=*/true);
  EXPECT_EQ(Cat({kFullBanner, kMenu, "CALL 2 0          0", kRunAgain,
                 "Stop - Program terminated.\r\n"}),
            run.output);
}

TEST(DialogueTest, TerminalEndsAfterThreeEndsInARow) {
  // The first two ends only repeat the menu, whereas a pipe stops at its first. No answer has
  // ended the held line, so the farewell brings its own line end.
  const Transcript run = Talk("", /*terminal=*/true);
  EXPECT_EQ(Cat({kFullBanner, kMenu, kMenu, kMenu, kFarewell}), run.output);
  EXPECT_EQ(0, run.end.exitStatus);
}

// Accepts `budget` bytes, then fails every write as a full device would, and
// counts the writes tried after the first failure.
class FullSink final : public ByteSink {
 public:
  explicit FullSink(std::size_t budget) : budget_(budget) {}
  int Write(std::string_view bytes) override {
    // Tested before this call can set failed_, so the write that fails first is not counted.
    if (failed_) ++writesAfterFailure_;
    if (bytes.size() > budget_) {
      failed_ = true;
      return ENOSPC;
    }
    budget_ -= bytes.size();
    return 0;
  }
  bool Failed() const { return failed_; }
  int WritesAfterFailure() const { return writesAfterFailure_; }

 private:
  std::size_t budget_;
  bool failed_ = false;
  int writesAfterFailure_ = 0;
};

// Hands out the input and counts the reads made once the sink has failed.
class ReadCounter final : public ByteSource {
 public:
  ReadCounter(ByteSource& source, const FullSink& sink)
      : source_(source), sink_(sink) {}
  std::size_t Read(char* buffer, std::size_t capacity) override {
    // The read is still passed on, so a dialogue that kept asking would get answers and be
    // counted.
    if (sink_.Failed()) ++readsAfterFailure_;
    return source_.Read(buffer, capacity);
  }
  int ReadsAfterFailure() const { return readsAfterFailure_; }

 private:
  ByteSource& source_;
  const FullSink& sink_;
  int readsAfterFailure_ = 0;
};

// After the first failed write the dialogue neither writes nor reads again:
// it returns with the error, although the input asks for a thousand more
// runs.
TEST(DialogueTest, FailedOutputEndsTheRunAtOnce) {
  std::string input;
  // Each round is choice 1, printout, count 5 and another run. No answer is N, so the script
  // itself never asks to stop.
  for (int i = 0; i < 1000; ++i) input += "1\nY\n5\nY\n";
  // A budget of 0 refuses the first write that carries bytes; the larger ones let part of the
  // dialogue through first.
  for (const std::size_t budget : {0, 100, 1000, 5000}) {
    SCOPED_TRACE(budget);
    FullSink sink(budget);
    StringSource text(input);
    ReadCounter source(text, sink);
    Console console(sink, source, false, false);
    const ProgramEnd end = RunDialogue(console, kRecordingTable);
    EXPECT_NE(0, end.exitStatus);
    EXPECT_EQ(ENOSPC, end.outputError);
    EXPECT_EQ(0, sink.WritesAfterFailure());
    EXPECT_EQ(0, source.ReadsAfterFailure());
  }
}

// A failed read is no end of input: the run stops with status 1 and the
// read's errno, the open line is ended and no farewell is written, at a
// terminal too, where an end of input would be asked again.
TEST(DialogueTest, FailedReadEndsTheRunWithItsError) {
  for (const bool terminal : {false, true}) {
    SCOPED_TRACE(terminal);
    StringSink sink;
    FailingSource source("4\nN\n3\nY\n", EIO);
    Console console(sink, source, terminal, terminal);
    const ProgramEnd end = RunDialogue(console, kRecordingTable);
    EXPECT_EQ(1, end.exitStatus);
    EXPECT_EQ(EIO, end.inputError);
    EXPECT_EQ(0, end.outputError);
    EXPECT_EQ(std::string::npos, sink.Text().find("Stop - Program"));
    // The answer Y brought the menu back; its held line is ended.
    EXPECT_TRUE(sink.Text().ends_with(std::string(kMenuBody) + "\r\n"))
        << sink.Text();
    EXPECT_NE(std::string::npos, sink.Text().find("CALL 4 0          3"));
  }
}

}  // namespace
}  // namespace torvex

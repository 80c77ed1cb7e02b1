#include "driver/dialogue.h"

#include <gtest/gtest.h>

#include <string>

namespace torvex {
namespace {

constexpr std::string_view kFullBanner =
    "\r\n"
    "\r\n***********************************************"
    "\r\n*              TORVEX VERSION 1.0             *"
    "\r\n*    PROGRAM TO CALC PI BY VARIOUS METHODS    *"
    "\r\n*  OR DUMP PI TO A NUMBER OF DECIMAL PLACES   *"
    "\r\n***********************************************";
constexpr std::string_view kShortBanner =
    "\r\n***********************************************"
    "\r\n*              TORVEX VERSION 1.0             *"
    "\r\n***********************************************";
constexpr std::string_view kMenu =
    "\r\n"
    "\r\n    ==============ENTER METHOD=============="
    "\r\n     EULERS METHOD.........................1"
    "\r\n     ARCTAN METHOD.........................2"
    "\r\n     JAPANESE METHOD.......................3"
    "\r\n     GREGORY METHOD........................4"
    "\r\n     INSCRIBED/CIRCUMSCRIBED METHOD........5"
    "\r\n     MONTE CARLO METHOD....................6"
    "\r\n     BROUNCKER METHOD......................7"
    "\r\n     OR FOR DUMP PI........................8 ";
constexpr std::string_view kRunAgain =
    "\r\n\r\n\r\n    DO YOU WANT TO RUN AGAIN (Y/N) ";
constexpr std::string_view kFarewell = "\r\nStop - Program terminated.\r\n";

// Each entry writes one line naming itself and what it was called with.
template <int kId>
void RecordCall(const MethodCall& call) {
  static constexpr RecordFormat kCallLayout = "(1X, 'CALL', I2, I2, I11)";
  call.out.WriteStatement(kCallLayout,
                          {call.methodId, call.showProgress, call.termCount});
}

constexpr MethodTable kRecordingTable = {
    RecordCall<1>, RecordCall<2>, RecordCall<3>, RecordCall<4>,
    RecordCall<5>, RecordCall<6>, RecordCall<7>, RecordCall<8>};

struct Transcript {
  std::string output;
  ProgramEnd end;
};

Transcript Talk(std::string_view input, bool terminal = false) {
  StringSink sink;
  StringSource source(input);
  Console console(sink, source, terminal, terminal);
  const ProgramEnd end = RunDialogue(console, kRecordingTable);
  return {sink.text(), end};
}

std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (const std::string_view p : parts) s.append(p);
  return s;
}

TEST(DialogueTest, ChoiceTwoRunsAtOnceAndNEnds) {
  const Transcript run = Talk("2\nN\n");
  EXPECT_EQ(Cat({kFullBanner, kMenu, " CALL 2 0          0", kRunAgain,
                 kFarewell}),
            run.output);
  EXPECT_EQ(0, run.end.exitStatus);
}

}  // namespace
}  // namespace torvex

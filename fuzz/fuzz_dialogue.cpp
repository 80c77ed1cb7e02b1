// Fuzzes the whole dialogue in-process: RunDialogue over arbitrary input
// bytes, with method entries that only record their call.
//
// Input layout: byte 0 picks the console (0 both ends pipes, 1 both ends
// terminals, so that the line state is shared, 2 standard input a terminal
// and standard output a file); the rest is standard input.
//
// Checked: the dialogue returns at the end of the input, with exit status 0
// and no output failure; the output is printable ASCII with CR LF line ends
// only and ends with the farewell line; every method is called with its own
// number and a count within its limits.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/record_format.h"
#include "driver/dialogue.h"
#include "fuzz_support.h"
#include "menu/menu_choices.h"
#include "menu/method_call.h"
#include "testing/string_stream.h"

namespace torvex::fuzz {
namespace {

constexpr RecordFormat CalledLayout = "(1X, 'CALLED ', I2, 1X, I2, 1X, I10)";

// The entry of choice kId records its call.
template <MethodId kId>
void RecordCall(const MethodCall& call) {
  const MenuChoice& choice = call.choice;
  Check(choice.id == kId, "a method is called with its own choice");
  if (choice.count) {
    Check(call.termCount <= choice.count->maximum,
          "a count never exceeds its method's maximum");
    Check(call.termCount >= choice.count->minimum,
          "a count is never below its method's minimum");
  }
  call.out.WriteStatement(CalledLayout, choice.Number(),
                          call.showProgress ? 1 : 0, call.termCount);
}

template <std::size_t... kIndex>
constexpr MethodTable Recorders(std::index_sequence<kIndex...>) {
  return {
      {Bind(kMenuChoices[kIndex].id, RecordCall<kMenuChoices[kIndex].id>)...}};
}

constexpr MethodTable kRecorders =
    Recorders(std::make_index_sequence<kMenuChoices.size()>());
static_assert(FollowsTheMenu(kRecorders));

constexpr std::string_view kFarewell = "Stop - Program terminated.\r\n";

void RunOne(const std::uint8_t* data, std::size_t size) {
  const int mode = data[0] % 3;
  const bool sharedLineState = mode == 1;
  const bool inputIsTerminal = mode != 0;
  StringSource source(
      std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  CheckedSink sink;
  Console console(sink, source, sharedLineState, inputIsTerminal);

  const ProgramEnd end = RunDialogue(console, kRecorders);

  Check(end.exitStatus == 0, "the exit status is 0");
  Check(end.outputError == 0, "no output failure on a sink that never fails");
  sink.CheckComplete();
  Check(sink.EndsWith(kFarewell), "the output ends with the farewell line");
}

}  // namespace
}  // namespace torvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size >= 1) torvex::fuzz::RunOne(data, size);
  return 0;
}

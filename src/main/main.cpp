// The program entry: the command line, the console on descriptors 0 and 1,
// the method table, and the process exit.
#if !defined(__wasi__)  // WASI has no signals
#include <csignal>
#endif
#include <span>

#include "console/console.h"
#include "console/fd_stream.h"
#include "driver/dialogue.h"
#include "main/command_line.h"
#include "main/method_registry.h"
#include "numerics/extended.h"

int main(int argc, char** argv) {
  torvex::UseExtendedPrecision();
#if defined(SIGPIPE)
  // A closed pipe must show as a failed write, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif

  torvex::FdSink sink(1);
  torvex::FdSink errors(2);
  if (const auto status = torvex::AnswerArguments(
          std::span<const char* const>(argv + 1, argc > 0 ? argc - 1 : 0), sink,
          errors)) {
    return *status;
  }

  const bool inputIsTerminal = torvex::IsTerminal(0);
  const bool sharedLineState = inputIsTerminal && torvex::IsTerminal(1);
  torvex::FdSource source(0);
  torvex::Console console(sink, source, sharedLineState, inputIsTerminal);

  const torvex::ProgramEnd end = torvex::RunDialogue(console, torvex::kMethods);
  if (end.outputError != 0) {
    torvex::ReportSystemError(errors, "cannot write standard output",
                              end.outputError);
  }
  if (end.inputError != 0) {
    torvex::ReportSystemError(errors, "cannot read standard input",
                              end.inputError);
  }
  return end.exitStatus;
}

// The program entry: the console on descriptors 0 and 1, the method table,
// and the process exit.
#if !defined(__wasi__)  // WASI has no signals
#include <csignal>
#endif
#include <cstdio>
#include <cstring>

#include "console/console.h"
#include "console/fd_stream.h"
#include "driver/dialogue.h"
#include "dump/dump.h"
#include "methods/extended.h"
#include "methods/methods.h"

int main() {
  torvex::UseExtendedPrecision();
#if defined(SIGPIPE)
  // A closed pipe must show as a failed write, not end the process.
  std::signal(SIGPIPE, SIG_IGN);
#endif

  const bool inputIsTerminal = torvex::IsTerminal(0);
  const bool sharedLineState = inputIsTerminal && torvex::IsTerminal(1);
  torvex::FdSink sink(1);
  torvex::FdSource source(0);
  torvex::Console console(sink, source, sharedLineState, inputIsTerminal);

  static constexpr torvex::MethodTable kMethods = {
      torvex::EulersMethod,
      torvex::ArctanMethod,
      torvex::JapaneseMethod,
      torvex::GregoryMethod,
      torvex::InscribedCircumscribedMethod,
      torvex::MonteCarloMethod,
      torvex::BrounckerMethod,
      torvex::DumpDigits,
  };
  const torvex::ProgramEnd end = torvex::RunDialogue(console, kMethods);
  if (end.outputError != 0) {
    std::fprintf(stderr, "torvex: cannot write standard output: %s\n",
                 std::strerror(end.outputError));
  }
  if (end.inputError != 0) {
    std::fprintf(stderr, "torvex: cannot read standard input: %s\n",
                 std::strerror(end.inputError));
  }
  return end.exitStatus;
}

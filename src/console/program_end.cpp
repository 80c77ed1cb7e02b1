/*
 * Builds the ProgramEnd for a normal stop, a failed output or a failed input.
 */
#include "console/program_end.h"

#include <string_view>

namespace torvex {
namespace {

constexpr std::string_view kFarewell = "Stop - Program terminated.\r\n";

}  // namespace

ProgramEnd StopProgram(RecordOutput& out) {
  out.FinishOutput();
  out.WriteRaw(kFarewell);
  return out.Failed() ? OutputFailure(out) : ProgramEnd{};
}

ProgramEnd OutputFailure(const RecordOutput& out) {
  return ProgramEnd{1, out.Failure(), 0};
}

ProgramEnd InputFailure(RecordOutput& out, int readError) {
  out.FinishOutput();
  // A failed output wins: the read error is then dropped and inputError stays 0.
  if (out.Failed()) return OutputFailure(out);
  return ProgramEnd{1, 0, readError};
}

}  // namespace torvex

// How the program ends: the farewell after the last answer, or the failure
// of one of the standard streams.
#ifndef TORVEX_CONSOLE_PROGRAM_END_H_
#define TORVEX_CONSOLE_PROGRAM_END_H_

#include "console/record_output.h"

namespace torvex {

// The exit status and, when standard output or standard input failed, the
// errno of the failed write or read (0 otherwise).
struct ProgramEnd {
  int exitStatus = 0;
  int outputError = 0;
  int inputError = 0;
};

// Ends the program's output: an open line is ended and the farewell line
// "Stop - Program terminated." follows. Returns the end to report; the caller
// leaves the process with it.
ProgramEnd StopProgram(RecordOutput& out);

// The end of a run whose standard output could not be written.
ProgramEnd OutputFailure(const RecordOutput& out);

// The end of a run whose standard input could not be read, with the errno
// of the failed read: an open line is ended, and no farewell follows.
ProgramEnd InputFailure(RecordOutput& out, int readError);

}  // namespace torvex

#endif  // TORVEX_CONSOLE_PROGRAM_END_H_

// The console: record output and console input over one pair of streams.
#ifndef TORVEX_CONSOLE_CONSOLE_H_
#define TORVEX_CONSOLE_CONSOLE_H_

#include "console/byte_stream.h"
#include "console/console_input.h"
#include "console/output_value.h"
#include "console/program_end.h"
#include "console/record_format.h"
#include "console/record_output.h"

namespace torvex {

// Both halves of the console. `sharedLineState` is true when standard input
// and standard output were both terminals at program start: then the reads
// share record output's line state. `inputIsTerminal` tells whether standard
// input was a terminal, where an end of input is not final.
class Console {
 public:
  Console(ByteSink& sink, ByteSource& source, bool sharedLineState,
          bool inputIsTerminal)
      : out(sink),
        in(source, sharedLineState ? &out : nullptr, inputIsTerminal) {}

  RecordOutput out;
  ConsoleInput in;
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_CONSOLE_H_

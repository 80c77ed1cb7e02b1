// The command line, and the program's messages on standard error. All of it
// is plain text with LF line ends; only the dialogue writes CR LF.
#ifndef TORVEX_MAIN_COMMAND_LINE_H_
#define TORVEX_MAIN_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string_view>

#include "console/byte_stream.h"

namespace torvex {

// Answers the arguments (those after the program name). Returns the exit
// status when they end the program, or nothing when there are none and the
// dialogue runs.
//   (none)              -> nothing
//   --help              -> the usage on `out`, 0
//   --version           -> "torvex 1.0\n" on `out`, 0
//   --help --version    -> the usage, 0: the first argument answers
//   -h                  -> "torvex: unrecognized argument '-h'\n" and the
//                          line "Try 'torvex --help' for more information.\n"
//                          on `err`, 2
//   --version -x        -> the same for '-x', 2: every argument must be an
//                          option, and the first that is not is named
// A byte of a named argument outside printable ASCII, and the backslash, are
// written as escapes (\x1b, \\), so that the message cannot drive the
// terminal. When `out` cannot be written the reason goes to `err`, and the
// status is 1.
std::optional<int> AnswerArguments(std::span<const char* const> arguments,
                                   ByteSink& out, ByteSink& err);

// "torvex: <what>: <the text of errno `error`>\n" on `err`.
void ReportSystemError(ByteSink& err, std::string_view what, int error);

}  // namespace torvex

#endif  // TORVEX_MAIN_COMMAND_LINE_H_

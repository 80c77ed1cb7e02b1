// The command that starts the program under test: in a cross build the
// emulator that runs the target's programs comes first.
//
// The test target defines TORVEX_PROGRAM, the program's path, and
// TORVEX_PROGRAM_LAUNCHER, the emulator's words as string literals each
// followed by a comma (empty in a native build).
#ifndef TORVEX_TESTS_PROGRAM_COMMAND_H_
#define TORVEX_TESTS_PROGRAM_COMMAND_H_

#include <string>
#include <vector>

namespace torvex {

inline std::vector<std::string> ProgramCommand() {
  return {TORVEX_PROGRAM_LAUNCHER TORVEX_PROGRAM};
}

// The argument vector for exec: `command`'s words and a null pointer.
// Valid while `command` is.
inline std::vector<char*> ArgumentVector(std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace torvex

#endif  // TORVEX_TESTS_PROGRAM_COMMAND_H_

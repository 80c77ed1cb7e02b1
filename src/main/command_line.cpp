#include "main/command_line.h"

#include <array>
#include <cstring>
#include <string>

namespace torvex {
namespace {

enum class Answer { kHelp, kVersion };

struct Option {
  std::string_view name;
  std::string_view description;
  Answer answer;
};

// The usage lists the options in this order.
constexpr std::array kOptions = {
    Option{"--help", "print this help and exit", Answer::kHelp},
    Option{"--version", "print the version and exit", Answer::kVersion},
};

constexpr std::string_view kUsageHead =
    "Usage: torvex [--help | --version]\n"
    "Estimate pi by seven classical methods, or print pi to up to 10,000\n"
    "decimal places. Without arguments, torvex starts its dialogue: it writes\n"
    "its menu, questions and results to standard output and reads each answer\n"
    "as one line of standard input.\n"
    "\n";

// The documentation that exists where the program runs: the manual page
// of a Unix install, the README that ships beside the program elsewhere.
constexpr std::string_view kUsageTail =
#if defined(_WIN32)
    "\nFull documentation: README.txt, beside torvex.exe\n";
#elif defined(__wasi__)
    "\nFull documentation: the README beside torvex.wasm\n";
#else
    "\nFull documentation: man torvex\n";
#endif

std::string Usage() {
  std::string text(kUsageHead);
  for (const Option& option : kOptions) {
    // <2 blanks><name, padded to 11><description>
    text.append("  ").append(option.name);
    // The subtraction is unsigned, so a name longer than 11 characters would wrap to a huge count.
    // "--help" gets 5 blanks and "--version" 2.
    text.append(11 - option.name.size(), ' ');
    text.append(option.description).append("\n");
  }
  text.append(kUsageTail);
  return text;
}

// The argument with every byte outside printable ASCII as \xNN and the
// backslash as \\: the program cannot know the terminal's character set.
std::string Escaped(std::string_view argument) {
  constexpr std::string_view hex = "0123456789abcdef";
  std::string text;
  for (const char c : argument) {
    // Plain char may be signed; without the cast a byte such as 0xe9 could turn negative and index
    // outside `hex`.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      text.append("\\\\");
    } else if (byte >= 0x20 && byte < 0x7f) {
      text.push_back(c);
    } else {
      text.append("\\x");
      text.push_back(hex[byte >> 4]);
      text.push_back(hex[byte & 0xf]);
    }
  }
  return text;
}

}  // namespace

std::optional<int> AnswerArguments(std::span<const char* const> arguments,
                                   ByteSink& out, ByteSink& err) {
  if (arguments.empty()) return std::nullopt;
  const Option* first = nullptr;
  for (const char* argument : arguments) {
    const std::string_view text(argument);
    const Option* found = nullptr;
    for (const Option& option : kOptions) {
      if (option.name == text) found = &option;
    }
    if (found == nullptr) {
      err.Write("torvex: unrecognized argument '" + Escaped(text) +
                "'\nTry 'torvex --help' for more information.\n");
      return 2;
    }
    // Keeps the first match but lets the loop go on, since a later argument can still be rejected.
    if (first == nullptr) first = found;
  }
  // `first` is set here: the list is not empty and each argument matched. An Answer other than
  // kHelp prints the version.
  const std::string text = first->answer == Answer::kHelp
                               ? Usage()
                               : std::string("torvex " TORVEX_VERSION "\n");
  if (const int error = out.Write(text); error != 0) {
    ReportSystemError(err, "cannot write standard output", error);
    return 1;
  }
  return 0;
}

void ReportSystemError(ByteSink& err, std::string_view what, int error) {
  std::string text("torvex: ");
  text.append(what).append(": ").append(std::strerror(error)).append("\n");
  err.Write(text);
}

}  // namespace torvex

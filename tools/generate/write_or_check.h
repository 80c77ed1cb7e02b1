// The command line of every generator here:
//
//   NAME FILE [WORD...]   writes FILE
//   NAME --check FILE     exits 0 when FILE holds exactly the bytes that
//                         NAME would write, 1 (naming the first line that
//                         differs) when not
//
// A generator makes its text from what FILE holds now (empty when there is
// no FILE) and the words after FILE; only the strip sums use either.
// Standard library only: the generators share no code with the program
// but for choices_list, which writes the program's own table as text.
#ifndef TORVEX_TOOLS_GENERATE_WRITE_OR_CHECK_H_
#define TORVEX_TOOLS_GENERATE_WRITE_OR_CHECK_H_

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace generate {

// Makes `text`; false after it has reported a fault on standard error.
using Maker = bool (*)(const std::string& now,
                       const std::vector<std::string>& words,
                       std::string& text);

inline bool ReadFile(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  text.assign(std::istreambuf_iterator<char>(file),
              std::istreambuf_iterator<char>());
  return true;
}

// The number of the first line where `have` departs from `want`.
inline std::size_t FirstDifferentLine(const std::string& want,
                                      const std::string& have) {
  std::size_t line = 1;
  for (std::size_t k = 0; k < want.size() && k < have.size(); ++k) {
    if (want[k] != have[k]) return line;
    if (want[k] == '\n') ++line;
  }
  return line;
}

// The command line of a generator that makes its text with `make`; one
// that does not `takeWords` refuses words after FILE.
inline int Main(int argc, char** argv, const char* name, Maker make,
                bool takeWords) {
  const bool check = argc >= 2 && std::strcmp(argv[1], "--check") == 0;
  const int fileAt = check ? 2 : 1;
  const bool hasWords = argc > fileAt + 1;
  if (argc <= fileAt || argv[fileAt][0] == '-' ||
      (hasWords && (check || !takeWords))) {
    std::fprintf(stderr, "usage: %s FILE%s | %s --check FILE\n", name,
                 takeWords ? " [WORD...]" : "", name);
    return 2;
  }
  const char* path = argv[fileAt];
  std::string now;
  if (!ReadFile(path, now) && check) {
    std::fprintf(stderr, "%s: cannot read %s\n", name, path);
    return 1;
  }
  const std::vector<std::string> words(argv + fileAt + 1, argv + argc);
  std::string text;
  if (!make(now, words, text)) return 1;
  if (check) {
    if (now == text) return 0;
    std::fprintf(stderr,
                 "%s: %s differs from what it writes, from line %zu on; "
                 "write it again with %s FILE\n",
                 name, path, FirstDifferentLine(text, now), name);
    return 1;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write %s\n", name, path);
    return 1;
  }
  return 0;
}

// The command line of a generator whose text depends on nothing.
template <std::string (*kGenerate)()>
int Main(int argc, char** argv, const char* name) {
  const Maker make = [](const std::string&, const std::vector<std::string>&,
                        std::string& text) {
    text = kGenerate();
    return true;
  };
  return Main(argc, argv, name, make, false);
}

}  // namespace generate

#endif  // TORVEX_TOOLS_GENERATE_WRITE_OR_CHECK_H_

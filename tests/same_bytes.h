// Byte-exact comparison of program output, with a readable report of the
// first line that differs.
#ifndef TORVEX_TESTS_SAME_BYTES_H_
#define TORVEX_TESTS_SAME_BYTES_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace torvex {

// Control characters spelled out (\r, \n, \xNN), so that a line can be read.
inline std::string Visible(std::string_view text) {
  std::string s;
  for (const char c : text) {
    if (c == '\r') {
      s += "\\r";
    } else if (c == '\n') {
      s += "\\n";
    } else if (static_cast<unsigned char>(c) < 32) {
      static constexpr char kHex[] = "0123456789abcdef";
      s += "\\x";
      s += kHex[(c >> 4) & 15];
      s += kHex[c & 15];
    } else {
      s += c;
    }
  }
  return s;
}

// Success when the bytes are equal; otherwise names the first line that
// differs and shows both versions of it.
inline ::testing::AssertionResult SameBytes(std::string_view expected,
                                            std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  const auto mismatch = std::mismatch(expected.begin(), expected.end(),
                                      actual.begin(), actual.end());
  const auto at = static_cast<std::size_t>(mismatch.first - expected.begin());
  const std::size_t newline =
      at == 0 ? std::string_view::npos : expected.rfind('\n', at - 1);
  const std::size_t from = newline == std::string_view::npos ? 0 : newline + 1;
  const auto line =
      std::count(expected.begin(),
                 expected.begin() + static_cast<std::ptrdiff_t>(from), '\n') +
      1;
  auto excerpt = [from](std::string_view text) {
    if (from >= text.size()) return std::string("<end>");
    const std::size_t end = text.find('\n', from);
    return Visible(text.substr(
        from, end == std::string_view::npos ? end : end + 1 - from));
  };
  return ::testing::AssertionFailure()
         << "first difference at byte " << at << ", line " << line
         << "\n  expected: " << excerpt(expected)
         << "\n  actual:   " << excerpt(actual) << "\n  sizes: expected "
         << expected.size() << ", actual " << actual.size();
}

}  // namespace torvex

#endif  // TORVEX_TESTS_SAME_BYTES_H_

// SoftExtended against the vectors that the x87 unit computed
// (soft_extended_vectors.txt, written by tools/generate/soft_vectors.cpp,
// whose comment gives the format): every result bit for bit, zeros with their
// signs. It runs on every target, where the software type is the arithmetic of
// the program, and on each path of its 128-bit intermediates.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "numerics/soft_extended.h"

namespace torvex {
namespace {

constexpr int kBias = 16383;

// One case: its line number and its words, the operation first and the
// expected result last.
struct Case {
  int line = 0;
  std::vector<std::string_view> words;
};

// The file, split into cases that view its text.
class Vectors {
 public:
  Vectors() {
    std::ifstream file(TORVEX_SOFT_VECTORS_FILE, std::ios::binary);
    if (!file) return;
    text_.assign(std::istreambuf_iterator<char>(file),
                 std::istreambuf_iterator<char>());
    read_ = true;
    const std::string_view text = text_;
    int line = 0;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      const std::string_view row = text.substr(start, end - start);
      start = end + 1;
      ++line;
      if (row.empty() || row[0] == '#') continue;
      Case c{line, {}};
      for (std::size_t from = 0; from < row.size();) {
        std::size_t to = row.find(' ', from);
        if (to == std::string_view::npos) to = row.size();
        c.words.push_back(row.substr(from, to - from));
        from = to + 1;
      }
      cases_.push_back(std::move(c));
    }
  }
  Vectors(const Vectors&) = delete;
  Vectors& operator=(const Vectors&) = delete;

  bool Read() const { return read_; }
  const std::vector<Case>& Cases() const { return cases_; }

 private:
  std::string text_;
  std::vector<Case> cases_;
  bool read_ = false;
};

// Read once per process.
const Vectors& TheVectors() {
  static const Vectors kVectors;
  return kVectors;
}

// A hexadecimal word of exactly `digits` digits; false for anything else.
bool ParseHex(std::string_view word, std::size_t digits, std::uint64_t& value) {
  if (word.size() != digits) return false;
  const auto [end, error] =
      std::from_chars(word.data(), word.data() + word.size(), value, 16);
  return error == std::errc{} && end == word.data() + word.size();
}

// An x87 value in its 20 digits, as the software type.
bool ParseValue(std::string_view word, SoftExtended& x) {
  std::uint64_t signAndExponent = 0;
  std::uint64_t significand = 0;
  if (word.size() != 20 || !ParseHex(word.substr(0, 4), 4, signAndExponent) ||
      !ParseHex(word.substr(4), 16, significand)) {
    return false;
  }
  const bool negative = (signAndExponent & 0x8000) != 0;
  const auto biased = static_cast<std::int32_t>(signAndExponent & 0x7fff);
  if (significand == 0) {
    if (biased != 0) return false;
    x = ComposeExtended({negative, 0, 0});
    return true;
  }
  // Only normal values of the type's range.
  if ((significand >> 63) == 0 || biased < kBias - 1022 ||
      biased > kBias + 1023) {
    return false;
  }
  x = ComposeExtended({negative, significand, biased - kBias - 63});
  return true;
}

// `digits` hexadecimal digits of value, at most 16.
std::string Hex(std::uint64_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text += kDigits[(value >> shift) & 0xf];
  }
  return text;
}

// The software value in the x87's 20 digits; the zero's sign comes from
// its conversion to double.
std::string Text(SoftExtended x) {
  const ExtendedParts parts = DecomposeExtended(x);
  if (parts.significand == 0) {
    return (std::signbit(static_cast<double>(x)) ? "8000" : "0000") +
           Hex(0, 16);
  }
  const std::uint64_t signAndExponent =
      (parts.negative ? 0x8000u : 0u) |
      static_cast<std::uint64_t>(parts.exponent + 63 + kBias);
  return Hex(signAndExponent, 4) + Hex(parts.significand, 16);
}

// What the software type gives for one case, in the file's notation, or
// an empty text when the operands do not parse.
using Evaluate = std::string (*)(const std::vector<std::string_view>& words);

template <SoftExtended (*kOperation)(SoftExtended, SoftExtended)>
std::string Binary(const std::vector<std::string_view>& words) {
  SoftExtended a;
  SoftExtended b;
  if (!ParseValue(words[1], a) || !ParseValue(words[2], b)) return "";
  return Text(kOperation(a, b));
}

SoftExtended Add(SoftExtended a, SoftExtended b) { return a + b; }
SoftExtended Subtract(SoftExtended a, SoftExtended b) { return a - b; }
SoftExtended Multiply(SoftExtended a, SoftExtended b) { return a * b; }
SoftExtended Divide(SoftExtended a, SoftExtended b) { return a / b; }

std::string Root(const std::vector<std::string_view>& words) {
  SoftExtended a;
  if (!ParseValue(words[1], a)) return "";
  return Text(Sqrt(a));
}

std::string Order(const std::vector<std::string_view>& words) {
  SoftExtended a;
  SoftExtended b;
  if (!ParseValue(words[1], a) || !ParseValue(words[2], b)) return "";
  const unsigned mask = (a == b ? 1u : 0u) | (a != b ? 2u : 0u) |
                        (a < b ? 4u : 0u) | (a <= b ? 8u : 0u) |
                        (a > b ? 16u : 0u) | (a >= b ? 32u : 0u);
  return Hex(mask, 2);
}

std::string Store(const std::vector<std::string_view>& words) {
  SoftExtended a;
  if (!ParseValue(words[1], a)) return "";
  return Hex(std::bit_cast<std::uint64_t>(static_cast<double>(a)), 16);
}

// From the integer or float type T, given by its bits in `digits` digits.
template <typename T, typename Bits, std::size_t kDigits>
std::string From(const std::vector<std::string_view>& words) {
  std::uint64_t bits = 0;
  if (!ParseHex(words[1], kDigits, bits)) return "";
  return Text(SoftExtended{std::bit_cast<T>(static_cast<Bits>(bits))});
}

std::string Compose(const std::vector<std::string_view>& words) {
  std::uint64_t significand = 0;
  std::uint64_t exponent = 0;
  if ((words[1] != "0" && words[1] != "1") ||
      !ParseHex(words[2], 16, significand) ||
      !ParseHex(words[3], 8, exponent)) {
    return "";
  }
  return Text(ComposeExtended(
      {words[1] == "1", significand,
       std::bit_cast<std::int32_t>(static_cast<std::uint32_t>(exponent))}));
}

struct Operation {
  const char* name;
  std::size_t words;  // the name, the operands and the result
  Evaluate evaluate;
};

constexpr Operation kOperations[] = {
    {"add", 4, Binary<Add>},
    {"sub", 4, Binary<Subtract>},
    {"mul", 4, Binary<Multiply>},
    {"div", 4, Binary<Divide>},
    {"sqrt", 3, Root},
    {"cmp", 4, Order},
    {"dbl", 3, Store},
    {"i32", 3, From<std::int32_t, std::uint32_t, 8>},
    {"i64", 3, From<std::int64_t, std::uint64_t, 16>},
    {"u64", 3, From<std::uint64_t, std::uint64_t, 16>},
    {"f32", 3, From<float, std::uint32_t, 8>},
    {"f64", 3, From<double, std::uint64_t, 16>},
    {"compose", 5, Compose},
};

// The name alone, also in the list of tests.
void PrintTo(const Operation& operation, std::ostream* out) {
  *out << operation.name;
}

class SoftVectorsTest : public ::testing::TestWithParam<Operation> {};

TEST_P(SoftVectorsTest, MatchesTheHardware) {
  const Operation& operation = GetParam();
  const Vectors& vectors = TheVectors();
  ASSERT_TRUE(vectors.Read()) << "cannot read " << TORVEX_SOFT_VECTORS_FILE;
  std::int64_t compared = 0;
  std::int64_t differences = 0;
  for (const Case& c : vectors.Cases()) {
    if (c.words[0] != operation.name || c.words.size() != operation.words) {
      continue;
    }
    ++compared;
    const std::string actual = operation.evaluate(c.words);
    if (actual != c.words.back() && ++differences <= 8) {
      ADD_FAILURE() << "line " << c.line << ": "
                    << (actual.empty() ? "operands that do not parse"
                                       : "software " + actual + ", hardware " +
                                             std::string(c.words.back()));
    }
  }
  EXPECT_EQ(0, differences) << differences << " differences in " << compared
                            << " " << operation.name << " cases";
  EXPECT_LT(0, compared) << "no " << operation.name << " case in the file";
}

INSTANTIATE_TEST_SUITE_P(Operations, SoftVectorsTest,
                         ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           return std::string(info.param.name);
                         });

// A case that no operation takes (an unknown name, or one with a word
// missing) would be skipped silently above.
TEST(SoftVectorsFileTest, EveryCaseBelongsToAnOperation) {
  const Vectors& vectors = TheVectors();
  ASSERT_TRUE(vectors.Read()) << "cannot read " << TORVEX_SOFT_VECTORS_FILE;
  std::int64_t strays = 0;
  for (const Case& c : vectors.Cases()) {
    bool known = false;
    for (const Operation& operation : kOperations) {
      known = known || (c.words[0] == operation.name &&
                        c.words.size() == operation.words);
    }
    if (!known && ++strays <= 8) {
      ADD_FAILURE() << "line " << c.line << " is no case of any operation";
    }
  }
  EXPECT_EQ(0, strays);
}

}  // namespace
}  // namespace torvex

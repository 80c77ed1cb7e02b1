// Layout notation for output statements, parsed at compile time.
//
// A layout is a parenthesised, comma-separated list of edit items:
//   'text'  literal          nX  n blanks           /  record break
//   \       hold (at the end) Iw integer in w columns
//   A       text at its own length                  Aw text in w columns
//   Fw.d    real in fixed point, w columns, d decimals
// Example: (/, 1X, 'Method ', I2, 1X, A) is an empty record, then a record
// with the literal, a two-column integer, a blank and a text.
//
// The constructor is consteval: a malformed layout fails the build.
#ifndef TORVEX_CONSOLE_RECORD_FORMAT_H_
#define TORVEX_CONSOLE_RECORD_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace torvex {

enum class EditKind : std::uint8_t {
  kLiteral,  // text
  kBlanks,   // width blanks
  kBreak,    // ends the record
  kHold,     // holds the line for what follows
  kInteger,  // Iw
  kText,     // A (width 0) or Aw
  kFixed,    // Fw.d
};

struct EditItem {
  EditKind kind = EditKind::kBreak;
  std::string_view text;
  int width = 0;
  int decimals = 0;

  constexpr bool ConsumesValue() const {
    return kind == EditKind::kInteger || kind == EditKind::kText ||
           kind == EditKind::kFixed;
  }
  friend constexpr bool operator==(const EditItem&, const EditItem&) = default;
};

namespace layout_detail {
// Not constexpr: reaching it during constant evaluation makes the layout a
// compile error, and the name of this function shows up in the diagnostic.
void MalformedLayout();
}  // namespace layout_detail

class RecordFormat {
 public:
  static constexpr std::size_t kMaxItems = 40;

  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval RecordFormat(const char* notation) {
    Parse(std::string_view(notation));
  }

  constexpr std::span<const EditItem> Items() const {
    return std::span<const EditItem>(items_.data(), count_);
  }

 private:
  constexpr void Add(EditItem item) {
    if (count_ == kMaxItems) layout_detail::MalformedLayout();
    items_[count_++] = item;
  }

  static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // Reads a decimal number starting at pos; at least one digit is required.
  static constexpr int Number(std::string_view s, std::size_t& pos) {
    if (pos >= s.size() || !IsDigit(s[pos])) layout_detail::MalformedLayout();
    int value = 0;
    while (pos < s.size() && IsDigit(s[pos])) {
      value = value * 10 + (s[pos] - '0');
      if (value > 999) layout_detail::MalformedLayout();
      ++pos;
    }
    return value;
  }

  static constexpr void SkipBlanks(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
  }

  constexpr void Parse(std::string_view s) {
    std::size_t pos = 0;
    SkipBlanks(s, pos);
    if (pos >= s.size() || s[pos] != '(') layout_detail::MalformedLayout();
    ++pos;
    for (;;) {
      SkipBlanks(s, pos);
      if (pos >= s.size()) layout_detail::MalformedLayout();
      const char c = s[pos];
      if (c == '\'') {
        const std::size_t close = s.find('\'', pos + 1);
        if (close == std::string_view::npos) layout_detail::MalformedLayout();
        Add({EditKind::kLiteral, s.substr(pos + 1, close - pos - 1), 0, 0});
        pos = close + 1;
      } else if (c == '/') {
        Add({EditKind::kBreak, {}, 0, 0});
        ++pos;
      } else if (c == '\\') {
        Add({EditKind::kHold, {}, 0, 0});
        ++pos;
      } else if (c == 'I') {
        ++pos;
        const int width = Number(s, pos);
        if (width == 0) layout_detail::MalformedLayout();
        Add({EditKind::kInteger, {}, width, 0});
      } else if (c == 'A') {
        ++pos;
        int width = 0;
        if (pos < s.size() && IsDigit(s[pos])) {
          width = Number(s, pos);
          if (width == 0) layout_detail::MalformedLayout();
        }
        Add({EditKind::kText, {}, width, 0});
      } else if (c == 'F') {
        ++pos;
        const int width = Number(s, pos);
        if (pos >= s.size() || s[pos] != '.') layout_detail::MalformedLayout();
        ++pos;
        const int decimals = Number(s, pos);
        if (decimals == 0 || width == 0) layout_detail::MalformedLayout();
        Add({EditKind::kFixed, {}, width, decimals});
      } else if (IsDigit(c)) {
        const int blanks = Number(s, pos);
        if (pos >= s.size() || s[pos] != 'X' || blanks == 0) {
          layout_detail::MalformedLayout();
        }
        ++pos;
        Add({EditKind::kBlanks, {}, blanks, 0});
      } else {
        layout_detail::MalformedLayout();
      }
      SkipBlanks(s, pos);
      if (pos >= s.size()) layout_detail::MalformedLayout();
      if (s[pos] == ')') {
        ++pos;
        break;
      }
      if (s[pos] != ',') layout_detail::MalformedLayout();
      ++pos;
    }
    SkipBlanks(s, pos);
    if (pos != s.size()) layout_detail::MalformedLayout();
    // A hold is only meaningful as the last item.
    for (std::size_t i = 0; i + 1 < count_; ++i) {
      if (items_[i].kind == EditKind::kHold) layout_detail::MalformedLayout();
    }
  }

  std::array<EditItem, kMaxItems> items_{};
  std::size_t count_ = 0;
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_RECORD_FORMAT_H_

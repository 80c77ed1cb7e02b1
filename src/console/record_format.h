// Layout notation for output statements, parsed and checked at compile time.
//
// A layout is a parenthesised, comma-separated list of edit items:
//   'text'  literal          nX  n blanks           /  record break
//   \       hold (at the end) Iw integer in w columns
//   A       text at its own length                  Aw text in w columns
//   Fw.d    real in fixed point, w columns, d decimals
// Blanks may stand around items and commas. Widths, counts and decimals are
// 1 to 999; a layout has at most RecordFormat::kMaxItems items.
// Example: (/, 1X, 'Method ', I2, 1X, A) is an empty record, then a record
// with the literal, a two-column integer, a blank and a text.
//
// RecordFormat parses a layout; CheckedLayout also checks it against the
// kinds of the values of a statement. Both constructors are consteval, and a
// fault fails the build in a call of a function named after it, such as
// layout_error::UnclosedLiteral() or layout_error::RealValueForIntegerItem().
// CheckLayout reports the same faults as a value, for tests.
#ifndef TORVEX_CONSOLE_RECORD_FORMAT_H_
#define TORVEX_CONSOLE_RECORD_FORMAT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/output_value.h"

namespace torvex {

// The largest width, count or number of decimals that a layout may give.
inline constexpr int kMaxLayoutNumber = 999;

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

// What is wrong with a layout, or with a layout for the values of a
// statement. The examples are layouts with the fault.
enum class LayoutFault : std::uint8_t {
  kNone,
  // The notation.
  kMissingOpenParenthesis,   // 1X, 'A')
  kMissingCloseParenthesis,  // (1X, 'A'
  kTextAfterLayout,          // (1X) 'A'
  kUnclosedLiteral,          // (1X, 'A)
  kEmptyItem,                // (), (1X, , 'A'), (1X, )
  kUnknownItem,              // (E20.15), (X), (1X, i2)
  kMissingComma,             // (1X 'A')
  kMissingNumber,            // (I), (F.15), (F20.)
  kNumberTooLarge,           // (I1000): widths, counts, decimals up to 999
  kZeroWidth,                // (I0), (A0), (F0.15), (0X)
  kZeroDecimals,             // (F20.0)
  kMissingDecimalPoint,      // (F20)
  kMissingX,                 // (5, 'A'), (5Y)
  kHoldNotAtEnd,             // (\, 1X)
  kTooManyItems,             // more than RecordFormat::kMaxItems items
  // The values of a statement: one per value item, each of the item's kind.
  kTooFewValues,
  kTooManyValues,
  kUnsupportedValue,  // a value of a type that is never printed (bool, float)
  kTextValueForIntegerItem,
  kRealValueForIntegerItem,
  kIntegerValueForTextItem,
  kRealValueForTextItem,
  kIntegerValueForRealItem,
  kTextValueForRealItem,
};

namespace layout_error {
// Not constexpr, and never defined: reaching one during constant evaluation
// fails the build, and the diagnostic names the fault.
void MissingOpenParenthesis();
void MissingCloseParenthesis();
void TextAfterLayout();
void UnclosedLiteral();
void EmptyItem();
void UnknownItem();
void MissingComma();
void MissingNumber();
void NumberTooLarge();
void ZeroWidth();
void ZeroDecimals();
void MissingDecimalPoint();
void MissingX();
void HoldNotAtEnd();
void TooManyItems();
void TooFewValues();
void TooManyValues();
void UnsupportedValue();
void TextValueForIntegerItem();
void RealValueForIntegerItem();
void IntegerValueForTextItem();
void RealValueForTextItem();
void IntegerValueForRealItem();
void TextValueForRealItem();
}  // namespace layout_error

// Fails the build with the function named after `fault`; nothing for kNone.
consteval void RaiseLayoutFault(LayoutFault fault) {
  // One call per line: a diagnostic that quotes the line shows one name.
  switch (fault) {
    case LayoutFault::kNone:
      return;
    case LayoutFault::kMissingOpenParenthesis:
      return layout_error::MissingOpenParenthesis();
    case LayoutFault::kMissingCloseParenthesis:
      return layout_error::MissingCloseParenthesis();
    case LayoutFault::kTextAfterLayout:
      return layout_error::TextAfterLayout();
    case LayoutFault::kUnclosedLiteral:
      return layout_error::UnclosedLiteral();
    case LayoutFault::kEmptyItem:
      return layout_error::EmptyItem();
    case LayoutFault::kUnknownItem:
      return layout_error::UnknownItem();
    case LayoutFault::kMissingComma:
      return layout_error::MissingComma();
    case LayoutFault::kMissingNumber:
      return layout_error::MissingNumber();
    case LayoutFault::kNumberTooLarge:
      return layout_error::NumberTooLarge();
    case LayoutFault::kZeroWidth:
      return layout_error::ZeroWidth();
    case LayoutFault::kZeroDecimals:
      return layout_error::ZeroDecimals();
    case LayoutFault::kMissingDecimalPoint:
      return layout_error::MissingDecimalPoint();
    case LayoutFault::kMissingX:
      return layout_error::MissingX();
    case LayoutFault::kHoldNotAtEnd:
      return layout_error::HoldNotAtEnd();
    case LayoutFault::kTooManyItems:
      return layout_error::TooManyItems();
    case LayoutFault::kTooFewValues:
      return layout_error::TooFewValues();
    case LayoutFault::kTooManyValues:
      return layout_error::TooManyValues();
    case LayoutFault::kUnsupportedValue:
      return layout_error::UnsupportedValue();
    case LayoutFault::kTextValueForIntegerItem:
      return layout_error::TextValueForIntegerItem();
    case LayoutFault::kRealValueForIntegerItem:
      return layout_error::RealValueForIntegerItem();
    case LayoutFault::kIntegerValueForTextItem:
      return layout_error::IntegerValueForTextItem();
    case LayoutFault::kRealValueForTextItem:
      return layout_error::RealValueForTextItem();
    case LayoutFault::kIntegerValueForRealItem:
      return layout_error::IntegerValueForRealItem();
    case LayoutFault::kTextValueForRealItem:
      return layout_error::TextValueForRealItem();
  }
}

// The edit items of one layout, in order.
class EditItems {
 public:
  static constexpr std::size_t kMaxItems = 40;

  constexpr std::span<const EditItem> Items() const {
    return std::span<const EditItem>(items_.data(), count_);
  }

  // False when the layout is full.
  constexpr bool Add(EditItem item) {
    if (count_ == kMaxItems) return false;
    items_[count_++] = item;
    return true;
  }

 private:
  std::array<EditItem, kMaxItems> items_{};
  std::size_t count_ = 0;
};

namespace layout_detail {

class Parser {
 public:
  constexpr Parser(std::string_view notation, EditItems& items)
      : s_(notation), items_(items) {}

  // The first fault met from the left, or kNone.
  constexpr LayoutFault Parse() {
    SkipBlanks();
    if (AtEnd() || s_[pos_] != '(') {
      return LayoutFault::kMissingOpenParenthesis;
    }
    ++pos_;
    for (;;) {
      SkipBlanks();
      if (AtEnd()) return LayoutFault::kMissingCloseParenthesis;
      if (!Item()) return fault_;
      SkipBlanks();
      if (AtEnd()) return LayoutFault::kMissingCloseParenthesis;
      if (s_[pos_] == ')') break;
      if (s_[pos_] != ',') return LayoutFault::kMissingComma;
      ++pos_;
    }
    ++pos_;
    SkipBlanks();
    if (!AtEnd()) return LayoutFault::kTextAfterLayout;
    // A hold is only meaningful as the last item.
    const std::span<const EditItem> items = items_.Items();
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
      if (items[i].kind == EditKind::kHold) return LayoutFault::kHoldNotAtEnd;
    }
    return LayoutFault::kNone;
  }

 private:
  static constexpr int kMaxNumber = kMaxLayoutNumber;

  static constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  constexpr bool AtEnd() const { return pos_ >= s_.size(); }
  constexpr bool At(char c) const { return !AtEnd() && s_[pos_] == c; }
  constexpr bool AtDigit() const { return !AtEnd() && IsDigit(s_[pos_]); }

  constexpr void SkipBlanks() {
    while (At(' ')) ++pos_;
  }

  constexpr bool Fail(LayoutFault fault) {
    fault_ = fault;
    return false;
  }

  // One item, from a character that is not a blank; false on a fault.
  constexpr bool Item() {
    const char c = s_[pos_];
    int width = 0;
    int decimals = 0;
    switch (c) {
      case '\'':
        return Literal();
      case '/':
        ++pos_;
        return Add({EditKind::kBreak, {}, 0, 0});
      case '\\':
        ++pos_;
        return Add({EditKind::kHold, {}, 0, 0});
      case ',':
      case ')':
        return Fail(LayoutFault::kEmptyItem);
      case 'I':
        ++pos_;
        return Width(width) && Add({EditKind::kInteger, {}, width, 0});
      case 'A':  // the width is optional
        ++pos_;
        return (!AtDigit() || Width(width)) &&
               Add({EditKind::kText, {}, width, 0});
      case 'F':
        ++pos_;
        if (!Width(width)) return false;
        if (!At('.')) return Fail(LayoutFault::kMissingDecimalPoint);
        ++pos_;
        if (!Number(decimals)) return false;
        if (decimals == 0) return Fail(LayoutFault::kZeroDecimals);
        return Add({EditKind::kFixed, {}, width, decimals});
      default:
        if (!IsDigit(c)) return Fail(LayoutFault::kUnknownItem);
        if (!Width(width)) return false;
        if (!At('X')) return Fail(LayoutFault::kMissingX);
        ++pos_;
        return Add({EditKind::kBlanks, {}, width, 0});
    }
  }

  // The characters between this quote and the next, blanks included.
  constexpr bool Literal() {
    const std::size_t close = s_.find('\'', pos_ + 1);
    if (close == std::string_view::npos) {
      return Fail(LayoutFault::kUnclosedLiteral);
    }
    const std::string_view text = s_.substr(pos_ + 1, close - pos_ - 1);
    pos_ = close + 1;
    return Add({EditKind::kLiteral, text, 0, 0});
  }

  // A decimal number of 0 to kMaxNumber, at least one digit; the digits are
  // counted against the limit one by one, so no number overflows.
  constexpr bool Number(int& value) {
    if (!AtDigit()) return Fail(LayoutFault::kMissingNumber);
    value = 0;
    while (AtDigit()) {
      value = value * 10 + (s_[pos_] - '0');
      if (value > kMaxNumber) return Fail(LayoutFault::kNumberTooLarge);
      ++pos_;
    }
    return true;
  }

  // A number that is not 0.
  constexpr bool Width(int& value) {
    if (!Number(value)) return false;
    return value != 0 || Fail(LayoutFault::kZeroWidth);
  }

  constexpr bool Add(EditItem item) {
    return items_.Add(item) || Fail(LayoutFault::kTooManyItems);
  }

  std::string_view s_;
  EditItems& items_;
  std::size_t pos_ = 0;
  LayoutFault fault_ = LayoutFault::kNone;
};

// Whether a value of `value` kind, never kUnsupported, fits an item of
// `item` kind; items that take no value take any.
constexpr LayoutFault MatchValue(EditKind item, ValueKind value) {
  if (item == EditKind::kInteger && value != ValueKind::kInteger) {
    return value == ValueKind::kText ? LayoutFault::kTextValueForIntegerItem
                                     : LayoutFault::kRealValueForIntegerItem;
  }
  if (item == EditKind::kText && value != ValueKind::kText) {
    return value == ValueKind::kInteger ? LayoutFault::kIntegerValueForTextItem
                                        : LayoutFault::kRealValueForTextItem;
  }
  if (item == EditKind::kFixed && value != ValueKind::kReal) {
    return value == ValueKind::kInteger ? LayoutFault::kIntegerValueForRealItem
                                        : LayoutFault::kTextValueForRealItem;
  }
  return LayoutFault::kNone;
}

}  // namespace layout_detail

// Parses `notation` into `items`: the first fault from the left, or kNone.
constexpr LayoutFault ParseLayout(std::string_view notation, EditItems& items) {
  return layout_detail::Parser(notation, items).Parse();
}

// Checks the values of a statement, by kind and in order, against the value
// items of its layout: a value of an unsupported type first, then the first
// item without a value or with a value of another kind, then values left.
constexpr LayoutFault CheckValues(std::span<const EditItem> items,
                                  std::span<const ValueKind> kinds) {
  for (const ValueKind kind : kinds) {
    if (kind == ValueKind::kUnsupported) return LayoutFault::kUnsupportedValue;
  }
  std::size_t next = 0;
  for (const EditItem& item : items) {
    if (!item.ConsumesValue()) continue;
    if (next == kinds.size()) return LayoutFault::kTooFewValues;
    const LayoutFault fault = layout_detail::MatchValue(item.kind, kinds[next]);
    if (fault != LayoutFault::kNone) return fault;
    ++next;
  }
  return next == kinds.size() ? LayoutFault::kNone
                              : LayoutFault::kTooManyValues;
}

// The check that CheckedLayout makes, reported rather than failing, for
// values of these kinds:
//   "(1X, I2, F20.15)" with kInteger, kReal -> kNone
//   "(1X, I2, F20.15)" with kInteger        -> kTooFewValues
//   "(1X, I2)" with kReal                   -> kRealValueForIntegerItem
//   "(1X, 'A)" with no values               -> kUnclosedLiteral
constexpr LayoutFault CheckLayout(std::string_view notation,
                                  std::span<const ValueKind> kinds) {
  EditItems items;
  const LayoutFault fault = ParseLayout(notation, items);
  if (fault != LayoutFault::kNone) return fault;
  return CheckValues(items.Items(), kinds);
}

// A parsed layout, for values of any kinds.
class RecordFormat {
 public:
  static constexpr std::size_t kMaxItems = EditItems::kMaxItems;

  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval RecordFormat(const char* notation) {
    RaiseLayoutFault(ParseLayout(notation, items_));
  }

  constexpr std::span<const EditItem> Items() const { return items_.Items(); }

 private:
  EditItems items_;
};

// A layout checked against the kinds of the values it is written with, one
// kind per value item, in order. WriteStatement makes one from a layout
// constant or a string literal at the call site, so that a call whose values
// do not fit its layout fails the build. A layout chosen at run time is held
// in a constant of this type, which is checked where it is defined:
//   constexpr LayoutFor<std::int32_t> ChoiceLayout = "(1X, I2)";
template <ValueKind... kKinds>
class CheckedLayout {
 public:
  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval CheckedLayout(const char* notation) : format_(notation) {
    RaiseLayoutFault(CheckValues(format_.Items(), kValueKinds));
  }
  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval CheckedLayout(const RecordFormat& format) : format_(format) {
    RaiseLayoutFault(CheckValues(format_.Items(), kValueKinds));
  }
  // A layout checked for other kinds never fits: this names the fault where
  // a plain mismatch of types would say only that no conversion exists.
  template <ValueKind... kOther>
  // NOLINTNEXTLINE(google-explicit-constructor)
  consteval CheckedLayout(const CheckedLayout<kOther...>& other)
      : CheckedLayout(other.Format()) {}

  constexpr const RecordFormat& Format() const { return format_; }

 private:
  static constexpr std::array<ValueKind, sizeof...(kKinds)> kValueKinds = {
      kKinds...};

  RecordFormat format_;
};

// The checked layout for values of these types.
template <typename... Values>
using LayoutFor = CheckedLayout<ValueKindOf<Values>()...>;

}  // namespace torvex

#endif  // TORVEX_CONSOLE_RECORD_FORMAT_H_

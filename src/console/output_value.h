// One value handed to an output statement, and the kinds of value that
// record output prints.
#ifndef TORVEX_CONSOLE_OUTPUT_VALUE_H_
#define TORVEX_CONSOLE_OUTPUT_VALUE_H_

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace torvex {

// What an I, an A or Aw, and an F item print.
enum class ValueKind : std::uint8_t {
  kInteger,      // std::int32_t
  kText,         // std::string_view, const char*, a string literal
  kReal,         // double
  kUnsupported,  // any other type: never printed
};

// The kind of a value of type T, matched exactly: a value is never converted
// to another kind, nor within one (an int64_t, a short or an unsigned is not
// an integer here, a float not a real). bool and the character types are
// unsupported, so a flag or a single letter cannot pass for a number.
//   ValueKindOf<std::int32_t>()      -> kInteger
//   ValueKindOf<const char (&)[4]>() -> kText
//   ValueKindOf<float>()             -> kUnsupported
template <typename T>
constexpr ValueKind ValueKindOf() {
  using Plain = std::remove_cvref_t<T>;
  using Decayed = std::decay_t<Plain>;
  if constexpr (std::is_same_v<Plain, std::int32_t>) {
    return ValueKind::kInteger;
  } else if constexpr (std::is_same_v<Plain, double>) {
    return ValueKind::kReal;
  } else if constexpr (std::is_same_v<Plain, std::string_view> ||
                       std::is_same_v<Decayed, const char*> ||
                       std::is_same_v<Decayed, char*>) {
    return ValueKind::kText;
  } else {
    return ValueKind::kUnsupported;
  }
}

class OutputValue {
 public:
  using Kind = ValueKind;

  // NOLINTNEXTLINE(google-explicit-constructor)
  constexpr OutputValue(std::int32_t value)
      : kind_(Kind::kInteger), integer_(value) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  constexpr OutputValue(std::string_view text)
      : kind_(Kind::kText), text_(text) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  constexpr OutputValue(const char* text)
      : OutputValue(std::string_view(text)) {}
  // NOLINTNEXTLINE(google-explicit-constructor)
  constexpr OutputValue(double value) : kind_(Kind::kReal), real_(value) {}

  // The value of a type that ValueKindOf accepts, with no conversion.
  template <typename T>
  static constexpr OutputValue Of(const T& value) {
    constexpr ValueKind kKind = ValueKindOf<T>();
    static_assert(kKind != ValueKind::kUnsupported,
                  "record output prints std::int32_t, double and texts only");
    if constexpr (kKind == ValueKind::kText) {
      return OutputValue(std::string_view(value));
    } else {
      return OutputValue(value);
    }
  }

  constexpr bool IsInteger() const { return kind_ == Kind::kInteger; }
  constexpr bool IsReal() const { return kind_ == Kind::kReal; }
  constexpr std::int32_t Integer() const { return integer_; }
  constexpr std::string_view Text() const { return text_; }
  constexpr double Real() const { return real_; }

 private:
  Kind kind_;
  std::int32_t integer_ = 0;
  std::string_view text_;
  double real_ = 0.0;
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_OUTPUT_VALUE_H_

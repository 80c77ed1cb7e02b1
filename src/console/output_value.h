// One value handed to an output statement.
#ifndef TORVEX_CONSOLE_OUTPUT_VALUE_H_
#define TORVEX_CONSOLE_OUTPUT_VALUE_H_

#include <cstdint>
#include <string_view>

namespace torvex {

class OutputValue {
 public:
  enum class Kind : std::uint8_t { kInteger, kText, kReal };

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

  constexpr Kind kind() const { return kind_; }
  constexpr std::int32_t integer() const { return integer_; }
  constexpr std::string_view text() const { return text_; }
  constexpr double real() const { return real_; }

 private:
  Kind kind_;
  std::int32_t integer_ = 0;
  std::string_view text_;
  double real_ = 0.0;
};

}  // namespace torvex

#endif  // TORVEX_CONSOLE_OUTPUT_VALUE_H_

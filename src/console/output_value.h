// One value handed to an output statement.
#ifndef TORVEX_CONSOLE_OUTPUT_VALUE_H_
#define TORVEX_CONSOLE_OUTPUT_VALUE_H_

#include <cstdint>
#include <string_view>

namespace torvex {

class OutputValue {
 public:
  enum class Kind : std::uint8_t { kInteger, kText, kReal };

  constexpr OutputValue(std::int32_t value)  // NOLINT(google-explicit-constructor)
      : kind_(Kind::kInteger), integer_(value) {}
  constexpr OutputValue(std::string_view text)  // NOLINT(google-explicit-constructor)
      : kind_(Kind::kText), text_(text) {}
  constexpr OutputValue(const char* text)  // NOLINT(google-explicit-constructor)
      : OutputValue(std::string_view(text)) {}
  constexpr OutputValue(double value)  // NOLINT(google-explicit-constructor)
      : kind_(Kind::kReal), real_(value) {}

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

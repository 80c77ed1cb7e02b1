// The banner and the menu as the program shows them, for the dialogue's
// tests and the terminal test: the banner typed out, the menu written from
// the table of choices by the rule of its printed lines. The golden
// transcripts pin the same bytes on their own.
#ifndef TORVEX_TESTING_DIALOGUE_TEXT_H_
#define TORVEX_TESTING_DIALOGUE_TEXT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "menu/menu_choices.h"

namespace torvex {
inline namespace test_support {
namespace dialogue_text {

inline constexpr std::string_view kFullBanner =
    "\r\n"
    "\r\n***********************************************"
    "\r\n*              TORVEX VERSION 1.0             *"
    "\r\n*    PROGRAM TO CALC PI BY VARIOUS METHODS    *"
    "\r\n*  OR DUMP PI TO A NUMBER OF DECIMAL PLACES   *"
    "\r\n***********************************************";

inline constexpr std::string_view kShortBanner =
    "\r\n***********************************************"
    "\r\n*              TORVEX VERSION 1.0             *"
    "\r\n***********************************************";

namespace menu_text_detail {

// The menu's lines as printed: after the heading, one line per choice of
// kMenuChoices, four blanks, a blank, its printed name (the last behind "OR
// FOR "), dots, and its number ending in column 44; the last line ends with
// a blank. Written to `out`, or only counted where `out` is null.
constexpr std::size_t WriteMenuBody(char* out) {
  std::size_t size = 0;
  const auto put = [&](std::string_view text) {
    for (const char c : text) {
      if (out != nullptr) out[size] = c;
      ++size;
    }
  };
  constexpr std::size_t kNumberEnd = 44;
  put("\r\n    ==============ENTER METHOD==============");
  for (const MenuChoice& choice : kMenuChoices) {
    const bool last = &choice == &kMenuChoices.back();
    const std::string_view lead = last ? "\r\n     OR FOR " : "\r\n     ";
    char digits[10] = {};
    std::size_t count = 0;
    for (std::int32_t n = choice.Number(); n > 0; n /= 10) {
      digits[count++] = static_cast<char>('0' + n % 10);
    }
    put(lead);
    put(choice.TrimmedName());
    const std::size_t used = lead.size() - 2 + choice.TrimmedName().size();
    for (std::size_t k = used + count; k < kNumberEnd; ++k) put(".");
    while (count > 0) put(std::string_view(&digits[--count], 1));
    if (last) put(" ");
  }
  return size;
}

consteval auto MenuBody() {
  std::array<char, WriteMenuBody(nullptr)> text{};
  WriteMenuBody(text.data());
  return text;
}

inline constexpr auto kMenuBodyText = MenuBody();

}  // namespace menu_text_detail

// The menu without its empty first record, which shows as a line end only
// when a line is still open.
inline constexpr std::string_view kMenuBody(
    menu_text_detail::kMenuBodyText.data(),
    menu_text_detail::kMenuBodyText.size());

// The first menu answer past the last choice.
inline constexpr std::int32_t kFirstAnswerPastTheMenu = kMethodCount + 1;

// The line that answers a number outside the menu: its text, then the last
// menu number right-aligned in two columns (I2), after the blank of the
// first column.
inline std::string ChoiceRangeLine() {
  const std::string last = std::to_string(kMethodCount);
  return std::string(" ==>ENTER A NUMBER FROM 1 TO ")
      .append(2 - last.size(), ' ')
      .append(last);
}

}  // namespace dialogue_text
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_DIALOGUE_TEXT_H_

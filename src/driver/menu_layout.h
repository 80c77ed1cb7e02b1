// The menu's layout, written at compile time from kMenuChoices: a choice's
// row is its line of the menu, so the menu cannot list other choices than
// the table. The notation is parsed like every other layout, so a name that
// breaks it (a quote, say) fails the build, and so does a name too long for
// its line.
#ifndef TORVEX_DRIVER_MENU_LAYOUT_H_
#define TORVEX_DRIVER_MENU_LAYOUT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "console/record_format.h"
#include "menu/menu_choices.h"

namespace torvex {

namespace menu_error {
// Never defined: reached during constant evaluation, it fails the build.
void NameTooLongForItsLine();
}  // namespace menu_error

namespace menu_detail {

inline constexpr std::string_view kHeading =
    "==============ENTER METHOD==============";

// Appends to `out`, or only counts where `out` is null.
class NotationWriter {
 public:
  constexpr explicit NotationWriter(char* out) : out_(out) {}

  constexpr void Put(std::string_view text) {
    for (const char c : text) Put(c, 1);
  }
  constexpr void Put(char c, std::size_t count) {
    for (std::size_t k = 0; k < count; ++k) {
      if (out_ != nullptr) out_[size_] = c;
      ++size_;
    }
  }
  constexpr std::size_t Size() const { return size_; }

 private:
  char* out_;
  std::size_t size_ = 0;
};

constexpr std::size_t DigitCount(std::int32_t number) {
  std::size_t digits = 1;
  for (; number >= 10; number /= 10) ++digits;
  return digits;
}

constexpr void PutNumber(NotationWriter& w, std::int32_t number) {
  std::int32_t power = 1;
  for (std::size_t k = 1; k < DigitCount(number); ++k) power *= 10;
  for (; power > 0; power /= 10) {
    w.Put(static_cast<char>('0' + number / power % 10), 1);
  }
}

// The menu of `choices` in layout notation:
//   (/, 5X, '==============ENTER METHOD==============', /,
//    5X, ' EULERS METHOD.........................1', /, ...
//    5X, ' OR FOR DUMP PI........................8 ', \)
// Each line is as wide as the heading: a blank, the trimmed name (the last
// choice's behind "OR FOR "), at least one dot, and the number in the last
// columns; the last line ends with a blank and the hold.
constexpr std::size_t WriteMenuNotation(std::span<const MenuChoice> choices,
                                        char* out) {
  NotationWriter w(out);
  w.Put("(/, 5X, '");
  w.Put(kHeading);
  w.Put("'");
  for (const MenuChoice& choice : choices) {
    const bool last = &choice == &choices.back();
    const std::string_view prefix = last ? " OR FOR " : " ";
    const std::size_t label = prefix.size() + choice.TrimmedName().size();
    const std::size_t digits = DigitCount(choice.Number());
    if (label + 1 + digits > kHeading.size()) {
      menu_error::NameTooLongForItsLine();
    }
    w.Put(", /, 5X, '");
    w.Put(prefix);
    w.Put(choice.TrimmedName());
    w.Put('.', kHeading.size() - label - digits);
    PutNumber(w, choice.Number());
    w.Put(last ? " ', \\)" : "'");
  }
  return w.Size();
}

// The notation of the menu of `kChoices`, with a closing NUL.
template <const auto& kChoices>
consteval auto MenuNotation() {
  std::array<char, WriteMenuNotation(kChoices, nullptr) + 1> text{};
  WriteMenuNotation(kChoices, text.data());
  return text;
}

}  // namespace menu_detail

// The menu's notation and the menu, constants of each unit that includes
// this header: the parser compares the notation's address with null, which
// GCC's sanitizer builds cannot do at compile time for an inline or
// template variable, one that units share. Held: the number is typed after
// the last line.
constexpr auto kMenuNotation = menu_detail::MenuNotation<kMenuChoices>();
constexpr RecordFormat MenuLayout = kMenuNotation.data();

}  // namespace torvex

#endif  // TORVEX_DRIVER_MENU_LAYOUT_H_

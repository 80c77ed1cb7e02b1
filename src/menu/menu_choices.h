// The menu's eight choices: one constant row each, with everything the
// dialogue, count entry and the methods know of a choice but its entry
// point. The entries live above this library, in the estimators and the
// dump; the program binds them in a MethodTable (menu/method_call.h), in
// the same order.
#ifndef TORVEX_MENU_MENU_CHOICES_H_
#define TORVEX_MENU_MENU_CHOICES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "console/record_format.h"

namespace torvex {

// Menu choices, the values of MethodId.
inline constexpr std::int32_t kEulerSeries = 1;
inline constexpr std::int32_t kArctanIdentity = 2;
inline constexpr std::int32_t kJapaneseMethod = 3;
inline constexpr std::int32_t kGregorySeries = 4;
inline constexpr std::int32_t kPolygons = 5;
inline constexpr std::int32_t kMonteCarlo = 6;
inline constexpr std::int32_t kBrouncker = 7;
inline constexpr std::int32_t kDigitDump = 8;
inline constexpr std::int32_t kMethodCount = 8;

inline constexpr std::size_t kNameLength = 30;

// The count prompts.
inline constexpr LayoutFor<> TermsPromptLayout =
    "(5X, 'ENTER NUMBER OF TERMS ', \\)";
inline constexpr LayoutFor<> SidesPromptLayout =
    "(5X, 'ENTER NUMBER OF SIDES ', \\)";
inline constexpr LayoutFor<> ThrowsPromptLayout =
    "(5X, 'ENTER NUMBER OF THROWS ', \\)";
inline constexpr LayoutFor<> PlacesPromptLayout =
    "(5X, 'ENTER NUMBER OF DECIMAL PLACES FOR PI DUMP ', \\)";

// The rejection block of a count above its maximum. Its values: what is
// counted (the choice's countedWord), the count, the maximum, the method
// number and its name.
inline constexpr LayoutFor<std::string_view, std::int32_t, std::int32_t,
                           std::int32_t, std::string_view>
    CountLimitLayout =
        "(1X, '*****ENTERED NUMBER OF ', A, 1X, I9, ' IS GREATER', /, "
        "1X, '*****THAN MAXIMUM OF ', I9, ' FOR METHOD ', I2, /, "
        "1X, '*****(', A, ')')";

// The rejection block of a count below the polygons' minimum. Its values:
// the count, the method number and its name.
using MinimumLayout = LayoutFor<std::int32_t, std::int32_t, std::string_view>;
inline constexpr MinimumLayout SidesMinimumLayout =
    "(1X, '*****ENTERED NUMBER OF SIDES ', I9, ' IS LESS', /, "
    "1X, '*****THAN MINIMUM SIDES OF A TRIANGLE(3) ', 'FOR METHOD ', I2, /, "
    "1X, '*****(', A, ')')";

// The warning a choice gives around its count prompt.
enum class ChoiceWarning {
  kNone,
  // Before every prompt, while printout is on: SlowdownWarningLayout and its
  // question, whose answer sets the printout flag again.
  kSlowdown,
  // Right after every prompt, printout or not: CountOnlyWarningLayout.
  kCountOnly,
};

struct MenuChoice {
  constexpr MenuChoice(std::string_view name, bool asksPrintout,
                       ChoiceWarning warning, const LayoutFor<>* countPrompt,
                       std::string_view countedWord, std::int32_t maximum,
                       const MinimumLayout* belowMinimum = nullptr,
                       std::int32_t minimum = kNoMinimum)
      : name(name),
        trimmedLength(TrimmedLength(name)),
        asksPrintout(asksPrintout),
        warning(warning),
        countPrompt(countPrompt),
        countedWord(countedWord),
        maximum(maximum),
        belowMinimum(belowMinimum),
        minimum(minimum) {}

  static constexpr std::int32_t kNoMinimum =
      std::numeric_limits<std::int32_t>::min();

  // The position of the last non-blank character, 30 for a name of blanks
  // only, so a printed name is never empty.
  static constexpr std::int32_t TrimmedLength(std::string_view name) {
    const std::size_t last = name.find_last_not_of(' ');
    return static_cast<std::int32_t>(
        last == std::string_view::npos ? kNameLength : last + 1);
  }

  std::string_view name;       // exactly 30 characters, blank-padded
  std::int32_t trimmedLength;  // how much of the name is printed
  // Whether the intermediate-printout question is asked; a choice that does
  // not ask it keeps the flag of the run before.
  bool asksPrintout;
  ChoiceWarning warning;
  // Null for a choice that takes no count: its method runs at once.
  const LayoutFor<>* countPrompt;
  // The limits, both inclusive. A count above the maximum gets
  // CountLimitLayout, naming countedWord; one below the minimum gets
  // belowMinimum, where there is one.
  std::string_view countedWord;
  std::int32_t maximum;
  const MinimumLayout* belowMinimum;
  std::int32_t minimum;
};

// Row k-1 is choice k. Choice 2 takes no count; its maximum of 1 is never
// consulted.
inline constexpr std::array<MenuChoice, kMethodCount> kMenuChoices = {{
    // name, printout question, warning, count prompt, counted word, maximum
    // (and for the polygons the minimum's block and the minimum)
    {"EULERS METHOD                 ", true, ChoiceWarning::kNone,
     &TermsPromptLayout, "TERMS", 1000000},
    {"ARCTAN METHOD                 ", false, ChoiceWarning::kNone, nullptr, "",
     1},
    {"JAPANESE METHOD               ", true, ChoiceWarning::kSlowdown,
     &TermsPromptLayout, "TERMS", 1000000},
    {"GREGORY METHOD                ", true, ChoiceWarning::kNone,
     &TermsPromptLayout, "TERMS", 1000000},
    {"INSCRIBED/CIRCUMSCRIBED METHOD", true, ChoiceWarning::kNone,
     &SidesPromptLayout, "SIDES", 1000000, &SidesMinimumLayout, 3},
    {"MONTE CARLO METHOD            ", true, ChoiceWarning::kNone,
     &ThrowsPromptLayout, "THROWS", 1000000},
    {"BROUNCKER METHOD              ", true, ChoiceWarning::kCountOnly,
     &TermsPromptLayout, "TERMS", 1000000},
    {"DUMP PI                       ", false, ChoiceWarning::kNone,
     &PlacesPromptLayout, "DECIMAL PLACES", 10000},
}};

consteval bool AllNamesHaveFullLength() {
  for (const MenuChoice& choice : kMenuChoices) {
    if (choice.name.size() != kNameLength) return false;
  }
  return true;
}
static_assert(AllNamesHaveFullLength(), "method names have 30 characters");

// The row of `methodId`, or null outside 1 to 8.
constexpr const MenuChoice* ChoiceFor(std::int32_t methodId) {
  if (methodId < 1 || methodId > kMethodCount) return nullptr;
  return &kMenuChoices[static_cast<std::size_t>(methodId - 1)];
}

// The 30-character name of `methodId`, or an empty text outside 1 to 8.
constexpr std::string_view MethodName(std::int32_t methodId) {
  const MenuChoice* choice = ChoiceFor(methodId);
  return choice == nullptr ? std::string_view() : choice->name;
}

// The name of `methodId` cut to its trimmed length.
constexpr std::string_view TrimmedName(std::int32_t methodId) {
  const MenuChoice* choice = ChoiceFor(methodId);
  if (choice == nullptr) return {};
  return choice->name.substr(0,
                             static_cast<std::size_t>(choice->trimmedLength));
}

}  // namespace torvex

#endif  // TORVEX_MENU_MENU_CHOICES_H_

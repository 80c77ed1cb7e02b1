// The menu's choices: one constant row each, with everything the
// dialogue, count entry and the methods know of a choice but its entry
// point. The entries live above this library, in the estimators and the
// dump; the program's method registry (main/method_registry.h) binds them to
// these rows.
#ifndef TORVEX_MENU_MENU_CHOICES_H_
#define TORVEX_MENU_MENU_CHOICES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "console/record_format.h"

namespace torvex {

// A menu choice, numbered from 1 in the menu's order; the digit dump is
// always the last. A menu answer is any 32-bit number; it names a choice
// only when MethodIdOf accepts it.
enum class MethodId : std::int32_t {
  kEulerSeries = 1,
  kArctanIdentity,
  kJapaneseMethod,
  kGregorySeries,
  kPolygons,
  kMonteCarlo,
  kBrouncker,
  kDigitDump,
};

// The number the menu shows for `id`, as result blocks print it.
constexpr std::int32_t Number(MethodId id) {
  return static_cast<std::int32_t>(id);
}

// Where `id` stands in the tables of choices: the one place that turns a
// choice into an index.
constexpr std::size_t IndexOf(MethodId id) {
  return static_cast<std::size_t>(Number(id) - 1);
}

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
// counted (the rule's countedWord), the count, the maximum, the method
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

// How a choice asks for its count and which counts it accepts. The limits
// are inclusive. A count above the maximum gets CountLimitLayout, naming
// countedWord; one below the minimum gets belowMinimum, where there is one.
struct CountRule {
  static constexpr std::int32_t kNoMinimum =
      std::numeric_limits<std::int32_t>::min();

  const LayoutFor<>* prompt;
  std::string_view countedWord;
  std::int32_t maximum;
  const MinimumLayout* belowMinimum = nullptr;
  std::int32_t minimum = kNoMinimum;
};

// The count rule of a choice whose method runs at once, with no count.
inline constexpr std::nullopt_t kTakesNoCount = std::nullopt;

struct MenuChoice {
  constexpr MenuChoice(MethodId id, std::string_view name, bool asksPrintout,
                       ChoiceWarning warning, std::optional<CountRule> count)
      : id(id),
        name(name),
        trimmedLength(TrimmedLength(name)),
        asksPrintout(asksPrintout),
        warning(warning),
        count(count) {}

  // The position of the last non-blank character, 30 for a name of blanks
  // only, so a printed name is never empty.
  static constexpr std::int32_t TrimmedLength(std::string_view name) {
    const std::size_t last = name.find_last_not_of(' ');
    return static_cast<std::int32_t>(
        last == std::string_view::npos ? kNameLength : last + 1);
  }

  constexpr std::int32_t Number() const { return torvex::Number(id); }

  // The name as it is printed: cut to its trimmed length.
  constexpr std::string_view TrimmedName() const {
    return name.substr(0, static_cast<std::size_t>(trimmedLength));
  }

  MethodId id;
  std::string_view name;       // exactly 30 characters, blank-padded
  std::int32_t trimmedLength;  // how much of the name is printed
  // Whether the intermediate-printout question is asked; a choice that does
  // not ask it keeps the flag of the run before.
  bool asksPrintout;
  ChoiceWarning warning;
  // kTakesNoCount (empty) for a choice whose method runs at once.
  std::optional<CountRule> count;
};

// Row IndexOf(id) is choice id. This table is the list of choices: its size
// is the number of choices, and so the menu's last number.
inline constexpr std::array kMenuChoices = std::to_array<MenuChoice>({
    // id, name, printout question, warning, and the count's prompt, counted
    // word and maximum (for the polygons also the minimum's block and the
    // minimum)
    {MethodId::kEulerSeries, "EULERS METHOD                 ", true,
     ChoiceWarning::kNone, CountRule{&TermsPromptLayout, "TERMS", 1000000}},
    {MethodId::kArctanIdentity, "ARCTAN METHOD                 ", false,
     ChoiceWarning::kNone, kTakesNoCount},
    {MethodId::kJapaneseMethod, "JAPANESE METHOD               ", true,
     ChoiceWarning::kSlowdown, CountRule{&TermsPromptLayout, "TERMS", 1000000}},
    {MethodId::kGregorySeries, "GREGORY METHOD                ", true,
     ChoiceWarning::kNone, CountRule{&TermsPromptLayout, "TERMS", 1000000}},
    {MethodId::kPolygons, "INSCRIBED/CIRCUMSCRIBED METHOD", true,
     ChoiceWarning::kNone,
     CountRule{&SidesPromptLayout, "SIDES", 1000000, &SidesMinimumLayout, 3}},
    {MethodId::kMonteCarlo, "MONTE CARLO METHOD            ", true,
     ChoiceWarning::kNone, CountRule{&ThrowsPromptLayout, "THROWS", 1000000}},
    {MethodId::kBrouncker, "BROUNCKER METHOD              ", true,
     ChoiceWarning::kCountOnly,
     CountRule{&TermsPromptLayout, "TERMS", 1000000}},
    {MethodId::kDigitDump, "DUMP PI                       ", false,
     ChoiceWarning::kNone,
     CountRule{&PlacesPromptLayout, "DECIMAL PLACES", 10000}},
});

// The number of choices, and so the menu's last number.
inline constexpr std::int32_t kMethodCount =
    static_cast<std::int32_t>(kMenuChoices.size());

consteval bool EveryRowInItsPlace() {
  for (std::size_t k = 0; k < kMenuChoices.size(); ++k) {
    if (IndexOf(kMenuChoices[k].id) != k) return false;
    if (kMenuChoices[k].name.size() != kNameLength) return false;
  }
  return true;
}
static_assert(EveryRowInItsPlace(),
              "row k is choice k + 1, and every name has 30 characters");

// The choice that menu answer `answer` names: 1 to kMethodCount; nothing
// otherwise.
constexpr std::optional<MethodId> MethodIdOf(std::int32_t answer) {
  if (answer < 1 || answer > kMethodCount) return std::nullopt;
  return static_cast<MethodId>(answer);
}

// The row of choice `id`.
constexpr const MenuChoice& ChoiceFor(MethodId id) {
  return kMenuChoices[IndexOf(id)];
}

}  // namespace torvex

#endif  // TORVEX_MENU_MENU_CHOICES_H_

// How the dialogue calls a method: the plug point that the estimators and
// the digit dump fill, and the table of rows that binds each choice to its
// entry.
#ifndef TORVEX_MENU_METHOD_CALL_H_
#define TORVEX_MENU_METHOD_CALL_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/record_output.h"
#include "menu/menu_choices.h"

namespace torvex {

// What a method sees of the dialogue's state. `choice` is the row of the
// running method (MethodId and its name); termCount is the accepted count
// (unused by a choice that takes no count).
struct MethodCall {
  RecordOutput& out;
  const MenuChoice& choice;
  bool showProgress;  // intermediate printout wanted
  std::int32_t termCount;
};

// A method writes its own result block and returns nothing.
using MethodEntry = void (*)(const MethodCall& call);

// A choice and the entry that runs it.
struct MethodRow {
  const MenuChoice* choice;
  MethodEntry entry;
};

// Row IndexOf(id) runs choice id; FollowsTheMenu checks that.
using MethodTable = std::array<MethodRow, kMenuChoices.size()>;

// The row binding choice `id` to `entry`.
constexpr MethodRow Bind(MethodId id, MethodEntry entry) {
  return {&ChoiceFor(id), entry};
}

// Whether row k of `table` is choice k + 1, in the order of kMenuChoices.
constexpr bool FollowsTheMenu(const MethodTable& table) {
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (table[k].choice != &kMenuChoices[k]) return false;
  }
  return true;
}

// The row of choice `id`.
constexpr const MethodRow& RowFor(const MethodTable& table, MethodId id) {
  return table[IndexOf(id)];
}
constexpr MethodRow& RowFor(MethodTable& table, MethodId id) {
  return table[IndexOf(id)];
}

// The row that menu answer `answer` chooses, or null when it names no
// choice.
constexpr const MethodRow* FindMethod(const MethodTable& table,
                                      std::int32_t answer) {
  const std::optional<MethodId> id = MethodIdOf(answer);
  return id ? &RowFor(table, *id) : nullptr;
}

}  // namespace torvex

#endif  // TORVEX_MENU_METHOD_CALL_H_

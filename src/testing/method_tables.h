// Test support only: method tables for tests and fuzzers that stand in for
// some or all of the methods.
#ifndef TORVEX_TESTING_METHOD_TABLES_H_
#define TORVEX_TESTING_METHOD_TABLES_H_

#include "menu/menu_choices.h"
#include "menu/method_call.h"
namespace torvex {
inline namespace test_support {
namespace method_tables {

// Every choice bound to `entry`, in the menu's order.
constexpr MethodTable EveryChoiceRunning(MethodEntry entry) {
  MethodTable table{};
  for (const MenuChoice& choice : kMenuChoices) {
    RowFor(table, choice.id) = Bind(choice.id, entry);
  }
  return table;
}

// `table` with the entry of choice `id` replaced by `entry`.
constexpr MethodTable WithEntry(MethodTable table, MethodId id,
                                MethodEntry entry) {
  RowFor(table, id).entry = entry;
  return table;
}

}  // namespace method_tables
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_METHOD_TABLES_H_

// How the dialogue calls a method: the plug point that the estimators and
// the digit dump fill.
#ifndef TORVEX_MENU_METHOD_CALL_H_
#define TORVEX_MENU_METHOD_CALL_H_

#include <array>
#include <cstdint>

#include "console/record_output.h"
#include "menu/menu_choices.h"

namespace torvex {

// What a method sees of the dialogue's state. termCount is the accepted
// count (unused by the arctangent identity).
struct MethodCall {
  RecordOutput& out;
  std::int32_t methodId;
  bool showProgress;  // intermediate printout wanted
  std::int32_t termCount;
};

// A method writes its own result block and returns nothing.
using MethodEntry = void (*)(const MethodCall& call);

// Entry k-1 runs method k.
using MethodTable = std::array<MethodEntry, kMethodCount>;

}  // namespace torvex

#endif  // TORVEX_MENU_METHOD_CALL_H_

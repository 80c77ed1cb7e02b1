// The program's method registry: every menu choice bound to the entry that
// runs it. The program, the tests and the fuzzers all take their methods
// from here.
//
// Adding a method: give it a MethodId and a row in kMenuChoices
// (menu/menu_choices.h), whose rows the menu and the fuzzing follow, and its
// entry a row here at the choice's place; the build fails until they agree.
// The rest of the steps (the choices list, the goldens, the manual page,
// the README's session) each fail a test when forgotten; the developers'
// notes list them.
#ifndef TORVEX_MAIN_METHOD_REGISTRY_H_
#define TORVEX_MAIN_METHOD_REGISTRY_H_

#include "dump/dump.h"
#include "menu/menu_choices.h"
#include "menu/method_call.h"
#include "methods/methods.h"

namespace torvex {

inline constexpr MethodTable kMethods = {
    Bind(MethodId::kEulerSeries, EulersMethod),
    Bind(MethodId::kArctanIdentity, ArctanMethod),
    Bind(MethodId::kJapaneseMethod, JapaneseMethod),
    Bind(MethodId::kGregorySeries, GregoryMethod),
    Bind(MethodId::kPolygons, InscribedCircumscribedMethod),
    Bind(MethodId::kMonteCarlo, MonteCarloMethod),
    Bind(MethodId::kBrouncker, BrounckerMethod),
    Bind(MethodId::kDigitDump, DumpDigits),
};
static_assert(FollowsTheMenu(kMethods),
              "the registry binds every choice, in the menu's order");

}  // namespace torvex

#endif  // TORVEX_MAIN_METHOD_REGISTRY_H_

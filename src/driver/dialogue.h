// The main dialogue: banner, menu, questions, count entry, the chosen
// method and the run-again loop.
#ifndef TORVEX_DRIVER_DIALOGUE_H_
#define TORVEX_DRIVER_DIALOGUE_H_

#include "console/console.h"
#include "driver/count_entry.h"
#include "menu/menu_choices.h"
#include "menu/method_call.h"

namespace torvex {

// Runs the program's whole life on `console`, calling `methods` for the menu
// choices. Returns how the program ends: after the answer N or n to the
// run-again question, or when input has ended for good, through StopProgram;
// as soon as standard output has failed, with that failure. Nothing else
// leaves the dialogue.
ProgramEnd RunDialogue(Console& console, const MethodTable& methods);

}  // namespace torvex

#endif  // TORVEX_DRIVER_DIALOGUE_H_

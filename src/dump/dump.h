// The digit dump: pi to a chosen number of decimal places from the table.
#ifndef TORVEX_DUMP_DUMP_H_
#define TORVEX_DUMP_DUMP_H_

#include "menu/method_call.h"

namespace torvex {

// Writes the heading and the digit lines for call.termCount decimal places
// (at most 10000). A count of 0 or below gives the heading and one line of
// two blanks; a count above 10000 gets the whole table and no more.
void DumpDigits(const MethodCall& call);

}  // namespace torvex

#endif  // TORVEX_DUMP_DUMP_H_

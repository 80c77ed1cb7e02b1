// Statements whose values do not fit their layout, each of which must fail
// the build with a diagnostic that names the fault. LAYOUT_CASE picks one;
// case 0, the statements that fit, is compiled with the library, and the
// build compiles each other case on its own and checks the diagnostic (see
// CMakeLists.txt). The faulty statements hold no fault name themselves, so
// the name can only come from the check.
#include <cstdint>
#include <string_view>

#include "console/byte_stream.h"
#include "console/record_format.h"
#include "console/record_output.h"

#ifndef LAYOUT_CASE
#define LAYOUT_CASE 0
#endif

namespace torvex::layout_errors {

constexpr RecordFormat kLine = "(1X, I2, 1X, A, F20.15)";
constexpr RecordFormat kOtherLine = "(3X, I2, 1X, A, F20.15)";
constexpr LayoutFor<std::int32_t> kChosenLine = "(1X, I2)";
constexpr LayoutFor<std::int32_t> kOtherChosenLine = "(3X, I2)";

void Statements(RecordOutput& out, std::int32_t n, std::string_view name,
                double x, bool flag) {
  out.WriteStatement(kLine, n, name, x);
  out.WriteStatement(kOtherLine, 1, "EULERS METHOD", 2.0);
  out.WriteStatement("(1X, 'N=', I10, \\)", n);
  out.WriteStatement(n > 0 ? kChosenLine : kOtherChosenLine, n);
#if LAYOUT_CASE == 1
  out.WriteStatement("(1X, 'open)");
#elif LAYOUT_CASE == 2
  constexpr RecordFormat kHoldInside = "(1X, \\, I2)";
  out.WriteStatement(kHoldInside, n);
#elif LAYOUT_CASE == 3
  out.WriteStatement(kLine, n, name);
#elif LAYOUT_CASE == 4
  out.WriteStatement(kLine);
#elif LAYOUT_CASE == 5
  out.WriteStatement(kLine, n, name, x, x);
#elif LAYOUT_CASE == 6
  out.WriteStatement(kLine, x, name, x);
#elif LAYOUT_CASE == 7
  out.WriteStatement(kLine, n, name, n);
#elif LAYOUT_CASE == 8
  out.WriteStatement(kLine, n, n, x);
#elif LAYOUT_CASE == 9
  out.WriteStatement(kLine, n, name, "3.14");
#elif LAYOUT_CASE == 10
  out.WriteStatement(kLine, flag, name, x);
#elif LAYOUT_CASE == 11
  out.WriteStatement(kLine, n, 'A', x);
#elif LAYOUT_CASE == 12
  out.WriteStatement(kLine, n, name, static_cast<float>(x));
#elif LAYOUT_CASE == 13
  out.WriteStatement(kLine, std::int64_t{n}, name, x);
#elif LAYOUT_CASE == 14
  out.WriteStatement(kChosenLine, n, n);
#elif LAYOUT_CASE == 15
  const RecordFormat& chosen = n > 0 ? kLine : kOtherLine;
  out.WriteStatement(chosen, n, name, x);
#endif
  static_cast<void>(flag);
}

}  // namespace torvex::layout_errors

// Preloaded into the program by the test program_no_printf_calls: every
// function of the printf family that the C library exports, here writing its
// name to standard error and aborting. The program's own calls and those of
// the C++ library (std::string's, say) come here first, so a golden
// that still gives its bytes made no such call.
#include <unistd.h>

#include <cstdlib>

#define TORVEX_TRAP(name)                                 \
  extern "C" int name() {                                 \
    static constexpr char kMessage[] = #name " called\n"; \
    if (write(2, kMessage, sizeof kMessage - 1) < 0) {    \
    }                                                     \
    std::abort();                                         \
  }

TORVEX_TRAP(printf)
TORVEX_TRAP(fprintf)
TORVEX_TRAP(dprintf)
TORVEX_TRAP(sprintf)
TORVEX_TRAP(snprintf)
TORVEX_TRAP(asprintf)
TORVEX_TRAP(vprintf)
TORVEX_TRAP(vfprintf)
TORVEX_TRAP(vdprintf)
TORVEX_TRAP(vsprintf)
TORVEX_TRAP(vsnprintf)
TORVEX_TRAP(vasprintf)
TORVEX_TRAP(wprintf)
TORVEX_TRAP(fwprintf)
TORVEX_TRAP(swprintf)
TORVEX_TRAP(vwprintf)
TORVEX_TRAP(vfwprintf)
TORVEX_TRAP(vswprintf)
TORVEX_TRAP(__printf_chk)
TORVEX_TRAP(__fprintf_chk)
TORVEX_TRAP(__dprintf_chk)
TORVEX_TRAP(__sprintf_chk)
TORVEX_TRAP(__snprintf_chk)
TORVEX_TRAP(__asprintf_chk)
TORVEX_TRAP(__vprintf_chk)
TORVEX_TRAP(__vfprintf_chk)
TORVEX_TRAP(__vdprintf_chk)
TORVEX_TRAP(__vsprintf_chk)
TORVEX_TRAP(__vsnprintf_chk)
TORVEX_TRAP(__vasprintf_chk)
TORVEX_TRAP(__wprintf_chk)
TORVEX_TRAP(__fwprintf_chk)
TORVEX_TRAP(__swprintf_chk)
TORVEX_TRAP(__vwprintf_chk)
TORVEX_TRAP(__vfwprintf_chk)
TORVEX_TRAP(__vswprintf_chk)

// A trial of the static program's digits check: a result line whose digits
// come from the C library's snprintf, as a careless change to a result block
// would make them. Linked statically, the program imports nothing, so only
// the check of its objects before the link can find the call, and the build
// must stop there.
#include <unistd.h>

#include <cstdio>

namespace {

// The estimate's line, its digits printed by the C library.
int WriteEstimate(double estimate) {
  char line[64];
  const int length = std::snprintf(
      line, sizeof line, "    ESTIMATED VALUE FOR PI IS %20.15f\r\n", estimate);
  if (length <= 0 || static_cast<unsigned>(length) >= sizeof line) {
    return 1;
  }
  return write(1, line, static_cast<unsigned>(length)) == length ? 0 : 1;
}

}  // namespace

int main() { return WriteEstimate(3.141592653589793); }

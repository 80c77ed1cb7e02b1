// A trial of the no-test-code check: a hook that no list names, in the test
// support's namespace, linked into a program. The check must fail on it.
#include "testing/test_support.h"

namespace torvex::test_support {

int UnlistedHook(int x) { return x + 1; }

}  // namespace torvex::test_support

int main(int argc, char** /*argv*/) { return torvex::UnlistedHook(argc) - 2; }

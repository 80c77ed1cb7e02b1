// A trial of the no-test-code check: test support declared in plain torvex,
// where the program's symbols could not tell it apart. The check of the
// sources must fail on it.
#ifndef TORVEX_TESTING_NO_TEST_CODE_TRIAL_PLAIN_NAMESPACE_H_
#define TORVEX_TESTING_NO_TEST_CODE_TRIAL_PLAIN_NAMESPACE_H_

namespace torvex {

inline int PlainHook(int x) { return x + 1; }

}  // namespace torvex

#endif  // TORVEX_TESTING_NO_TEST_CODE_TRIAL_PLAIN_NAMESPACE_H_

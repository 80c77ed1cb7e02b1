// A trial of the no-test-code check: a hook that no list names, in the test
// support's namespace, linked into a program. The check must fail on it.
namespace torvex {
inline namespace test_support {

int UnlistedHook(int x) { return x + 1; }

}  // namespace test_support
}  // namespace torvex

int main(int argc, char** /*argv*/) { return torvex::UnlistedHook(argc) - 2; }

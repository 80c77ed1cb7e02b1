// What the fuzz targets share: a failed invariant aborts with a message, and
// a byte sink that checks the console's output as it is written.
#ifndef TORVEX_FUZZ_FUZZ_SUPPORT_H_
#define TORVEX_FUZZ_FUZZ_SUPPORT_H_

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/byte_stream.h"

namespace torvex::fuzz {

// Aborts the run (libFuzzer then saves the input) when `condition` is false.
inline void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant violated: %s\n", what);
  std::abort();
}

// Checks every byte as it arrives: only printable ASCII, CR and LF, and each
// CR directly followed by LF. Keeps the last bytes only, so a long run does
// not grow the heap.
class CheckedSink final : public ByteSink {
 public:
  static constexpr std::size_t kTailLength = 64;

  int Write(std::string_view bytes) override {
    for (const char c : bytes) {
      if (pendingCarriageReturn_) {
        Check(c == '\n', "a CR not followed by LF");
        pendingCarriageReturn_ = false;
      } else if (c == '\n') {
        Check(false, "an LF not preceded by CR");
      } else if (c == '\r') {
        pendingCarriageReturn_ = true;
      } else {
        Check(c >= ' ' && c <= '~', "a byte that is not printable ASCII");
      }
    }
    tail_.append(bytes);
    if (tail_.size() > 2 * kTailLength) {
      tail_.erase(0, tail_.size() - kTailLength);
    }
    return 0;
  }

  // At the end of the output: no CR may be left waiting for its LF.
  void CheckComplete() const {
    Check(!pendingCarriageReturn_, "the output ends with a lone CR");
  }

  bool EndsWith(std::string_view text) const {
    return std::string_view(tail_).ends_with(text);
  }

 private:
  bool pendingCarriageReturn_ = false;
  std::string tail_;
};

}  // namespace torvex::fuzz

#endif  // TORVEX_FUZZ_FUZZ_SUPPORT_H_

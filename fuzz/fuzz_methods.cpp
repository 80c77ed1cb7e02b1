// Fuzzes the real methods: each estimator and the digit dump with a fuzzed
// count and printout flag, on a sink that checks every byte.
//
// Input layout:
//   byte 0: the method, a row of the registry (taken modulo 8);
//   byte 1: bit 0 the printout flag;
//   bytes 2-5: the count, little-endian, clamped to what count entry lets
//              through for that method and to what keeps a run short;
//   bytes 6-7: the Monte Carlo seed.
//
// Checked: printable ASCII with CR LF line ends only, no real field full of
// asterisks (every estimate and every progress value fits F20.15), and, where
// the plain pass-by-pass loop is cheap enough to run beside it, the same
// bytes as that loop.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/record_output.h"
#include "fuzz_support.h"
#include "main/method_registry.h"
#include "menu/menu_choices.h"
#include "menu/method_call.h"
#include "methods/methods.h"
#include "testing/literal_methods.h"
#include "testing/string_stream.h"

namespace torvex::fuzz {
namespace {

struct CountRange {
  std::int32_t lowest;
  std::int32_t highest;
};

// The counts count entry lets through, except that the Brouncker range is
// cut where a run would take too long for fuzzing: the fraction at the
// wrapped counts below -1,073,741,823 makes up to 10^9 passes.
constexpr CountRange Range(const MenuChoice& choice) {
  if (!choice.count) return {0, 0};  // the count is never read
  const CountRule& rule = *choice.count;
  if (choice.id == MethodId::kBrouncker) return {-100000, rule.maximum};
  return {rule.minimum, rule.maximum};
}

// The largest count at which the plain loop runs beside the method: the
// plain Japanese loop with printout takes about n*n/2 roots, and the plain
// polygon loop a correctly rounded sine and tangent per side.
constexpr std::int32_t LargestComparedCount(MethodId id, bool printout) {
  switch (id) {
    case MethodId::kJapaneseMethod:
      return printout ? 2000 : 1000000;
    case MethodId::kPolygons:
    case MethodId::kMonteCarlo:
      return 5000;
    default:
      return 1000000;
  }
}

// Output that would have to come from a real value too wide for F20.15, or
// from a value that is not finite.
constexpr std::string_view kOverflowedReal = "********************";

// Checks the bytes as they come and keeps a window wide enough to see a
// whole F20.15 field across the boundary of two writes.
class MethodSink final : public ByteSink {
 public:
  int Write(std::string_view bytes) override {
    checked_.Write(bytes);
    text_.append(bytes);
    window_.append(bytes);
    Check(window_.find(kOverflowedReal) == std::string::npos,
          "a real field shows asterisks");
    if (window_.size() > kOverflowedReal.size()) {
      window_.erase(0, window_.size() - kOverflowedReal.size());
    }
    return 0;
  }
  void CheckComplete() const { checked_.CheckComplete(); }
  const std::string& Text() const { return text_; }

 private:
  CheckedSink checked_;
  std::string text_;
  std::string window_;
};

// The plain loop of a looping method, or null where there is none to
// compare with (the arctangent identity, the dump).
using PlainLoop = void (*)(const MethodCall& call, std::uint16_t seed);

PlainLoop PlainLoopFor(MethodId id) {
  switch (id) {
    case MethodId::kEulerSeries:
      return
          [](const MethodCall& call, std::uint16_t) { literal::Euler(call); };
    case MethodId::kJapaneseMethod:
      return [](const MethodCall& call, std::uint16_t) {
        literal::Japanese(call);
      };
    case MethodId::kGregorySeries:
      return
          [](const MethodCall& call, std::uint16_t) { literal::Gregory(call); };
    case MethodId::kPolygons:
      return [](const MethodCall& call, std::uint16_t) {
        literal::Polygons(call);
      };
    case MethodId::kMonteCarlo:
      return literal::MonteCarlo;
    case MethodId::kBrouncker:
      return [](const MethodCall& call, std::uint16_t) {
        literal::Brouncker(call);
      };
    case MethodId::kArctanIdentity:
    case MethodId::kDigitDump:
      return nullptr;
  }
  return nullptr;
}

void RunOne(const std::uint8_t* data) {
  // The program's rows; the Monte Carlo entry is run through ThrowNeedles
  // instead, with the fuzzed seed.
  const MethodRow& row = kMethods[data[0] % kMethods.size()];
  const MenuChoice& choice = *row.choice;
  const bool printout = (data[1] & 1) != 0;
  std::uint32_t raw = 0;
  for (int k = 3; k >= 0; --k) raw = (raw << 8) | data[2 + k];
  std::int32_t count = 0;
  std::memcpy(&count, &raw, sizeof count);
  const CountRange range = Range(choice);
  count = std::clamp(count, range.lowest, range.highest);
  const auto seed = static_cast<std::uint16_t>(data[6] | (data[7] << 8));

  MethodSink sink;
  RecordOutput out(sink);
  const MethodCall call{out, choice, printout, count};
  if (choice.id == MethodId::kMonteCarlo) {
    ThrowNeedles(call, seed);  // the clock's seed would not replay
  } else {
    row.entry(call);
  }
  out.FinishOutput();
  sink.CheckComplete();

  const PlainLoop plainLoop = PlainLoopFor(choice.id);
  if (plainLoop == nullptr) return;
  if (count > LargestComparedCount(choice.id, printout)) return;
  StringSink plainSink;
  RecordOutput plainOut(plainSink);
  plainLoop(MethodCall{plainOut, choice, printout, count}, seed);
  plainOut.FinishOutput();
  Check(plainSink.Text() == sink.Text(), "differs from the plain loop");
}

}  // namespace
}  // namespace torvex::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size >= 8) torvex::fuzz::RunOne(data);
  return 0;
}

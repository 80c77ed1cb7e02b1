// Fuzzes the real methods: each estimator and the digit dump with a fuzzed
// count and printout flag, on a sink that checks every byte.
//
// Input layout:
//   byte 0: the method, a row of the registry (taken modulo its size);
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
#include <array>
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

// How a choice is fuzzed.
struct FuzzRow {
  MethodId id;
  // The plain pass-by-pass loop that the method is compared with, or null
  // where there is none (the arctangent identity, the dump).
  void (*plainLoop)(const MethodCall& call, std::uint16_t seed) = nullptr;
  // The largest count at which the plain loop runs beside the method,
  // without and with printout: the plain Japanese loop with printout takes
  // about n*n/2 roots, and the plain polygon loop a correctly rounded sine
  // and tangent per side.
  std::int32_t largestCompared = 0;
  std::int32_t largestComparedWithPrintout = 0;
  // The lowest count fuzzed, above what count entry lets through where a run
  // would take too long: the Brouncker fraction at the wrapped counts below
  // -1,073,741,823 makes up to 10^9 passes.
  std::int32_t lowestFuzzed = CountRule::kNoMinimum;
};

template <void (*kLoop)(const MethodCall&)>
void WithoutSeed(const MethodCall& call, std::uint16_t) {
  kLoop(call);
}

// Compared at every count that count entry lets through.
constexpr std::int32_t kEveryCount = 1000000;

// The choices that have a plain loop to compare with.
constexpr FuzzRow kCompared[] = {
    {MethodId::kEulerSeries, WithoutSeed<literal::Euler>, kEveryCount,
     kEveryCount},
    {MethodId::kJapaneseMethod, WithoutSeed<literal::Japanese>, kEveryCount,
     2000},
    {MethodId::kGregorySeries, WithoutSeed<literal::Gregory>, kEveryCount,
     kEveryCount},
    {MethodId::kPolygons, WithoutSeed<literal::Polygons>, 5000, 5000},
    {MethodId::kMonteCarlo, literal::MonteCarlo, 5000, 5000},
    {MethodId::kBrouncker, WithoutSeed<literal::Brouncker>, kEveryCount,
     kEveryCount, -100000},
};

// One row per choice, in the menu's order and so the registry's: the row of
// kCompared, or none to compare with.
consteval std::array<FuzzRow, kMenuChoices.size()> FuzzRows() {
  std::array<FuzzRow, kMenuChoices.size()> rows{};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    rows[k].id = kMenuChoices[k].id;
    for (const FuzzRow& compared : kCompared) {
      if (compared.id == rows[k].id) rows[k] = compared;
    }
  }
  return rows;
}
constexpr std::array kFuzzRows = FuzzRows();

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

void RunOne(const std::uint8_t* data) {
  // The program's rows; the Monte Carlo entry is run through ThrowNeedles
  // instead, with the fuzzed seed.
  const std::size_t index = data[0] % kMethods.size();
  const MethodRow& row = kMethods[index];
  const FuzzRow& fuzz = kFuzzRows[index];
  const MenuChoice& choice = *row.choice;
  const bool printout = (data[1] & 1) != 0;
  std::uint32_t raw = 0;
  for (int k = 3; k >= 0; --k) raw = (raw << 8) | data[2 + k];
  std::int32_t count = 0;
  std::memcpy(&count, &raw, sizeof count);
  if (choice.count) {
    const std::int32_t lowest =
        std::max(choice.count->minimum, fuzz.lowestFuzzed);
    count = std::clamp(count, lowest, choice.count->maximum);
  } else {
    count = 0;  // never read
  }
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

  if (fuzz.plainLoop == nullptr) return;
  const std::int32_t largestCompared =
      printout ? fuzz.largestComparedWithPrintout : fuzz.largestCompared;
  if (count > largestCompared) return;
  StringSink plainSink;
  RecordOutput plainOut(plainSink);
  fuzz.plainLoop(MethodCall{plainOut, choice, printout, count}, seed);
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

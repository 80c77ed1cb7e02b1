// Test support only: the estimators as plain loops, pass by pass, with the
// progress report as a call counter and a remainder test, and their own
// copies of the layouts. The fast paths of the program are checked against
// these, byte for byte.
#ifndef TORVEX_TESTING_LITERAL_METHODS_H_
#define TORVEX_TESTING_LITERAL_METHODS_H_

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "console/record_format.h"
#include "console/record_output.h"
#include "menu/menu_choices.h"
#include "menu/method_call.h"
#include "numerics/extended.h"
#include "numerics/trig.h"
#include "testing/string_stream.h"
namespace torvex {
inline namespace test_support {
namespace literal {

using Real = Extended;

// The name of `nameId` at the trimmed length of the running choice.
inline std::string_view NameAtLength(MethodId nameId,
                                     const MenuChoice& running) {
  // The length comes from `running`, not from `nameId`, so a name can be cut at another choice's
  // length. substr stops at the end of the name, so a length beyond it gives the whole name.
  return ChoiceFor(nameId).name.substr(
      0, static_cast<std::size_t>(running.trimmedLength));
}

inline std::string_view Name(MethodId id) {
  return NameAtLength(id, ChoiceFor(id));
}

// The report: normalise, count, test the remainder, print, move the interval.
struct Report {
  // Each method makes its own Report, so the count and the interval start afresh with every run.
  // The zeros are raised to an interval of 10 and a line number of 1 by the first call.
  std::int32_t callCount = 0;
  std::int32_t printInterval = 0;
  std::int32_t linesAtInterval = 0;

  void operator()(double estimate, double secondEstimate,
                  const MethodCall& call) {
    if (Count()) Write(estimate, secondEstimate, call);
  }

  // The counting half of a call: true when this call prints a line.
  bool Count() {
    if (callCount < 0) callCount = 0;
    if (printInterval < 10) printInterval = 10;
    if (linesAtInterval < 1) linesAtInterval = 1;
    ++callCount;
    if (callCount % printInterval != 0) return false;
    ++linesAtInterval;
    if (linesAtInterval >= 10) {
      linesAtInterval = 1;
      printInterval *= 10;
    }
    return true;
  }

  // The printing half, for a call whose Count() returned true.
  void Write(double estimate, double secondEstimate,
             const MethodCall& call) const {
    static constexpr RecordFormat OneEstimateLayout =
        "(1X, 'For ', A, ' & ', I8, ' TERMS/THROWS PI= ', F20.15)";
    static constexpr RecordFormat NoEstimateLayout =
        "(1X, 'For ', A, 1X, I8, ' TERMS CALCULATED')";
    static constexpr RecordFormat TwoEstimateLayout =
        "(1X, 'For ', A, ' & ', I8, ' SIDES', /, 1X, 'PI(INSCR)= ', F20.15, "
        "1X, 'PI(CIRCUM)= ', F20.15)";
    const std::string_view name = NameAtLength(call.choice.id, call.choice);
    if (secondEstimate >= 0.0) {
      call.out.WriteStatement(TwoEstimateLayout, name, callCount, estimate,
                              secondEstimate);
    } else if (estimate >= 0.0) {
      call.out.WriteStatement(OneEstimateLayout, name, callCount, estimate);
    } else {
      call.out.WriteStatement(NoEstimateLayout, name, callCount);
    }
  }
};

inline constexpr RecordFormat TermsResultLayout =
    "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' TERMS', /, 5X, "
    "'ESTIMATED VALUE FOR PI IS ', F20.15)";

// A looping method's loop, pass by pass, so that one run of it can serve
// many counts (Runs). A loop type has
//   Pass    what a pass leaves for the report and the result block; Pass{}
//           is what a run with no pass leaves
//   static std::int64_t PassCount(std::int32_t termCount)
//   Pass Next()    makes the next pass
//   static void Line(const Report&, const Pass&, const MethodCall&)
//                  the progress line of a pass that the report prints
//   static void Result(const Pass&, const MethodCall&)
//                  the result block after the last pass
template <typename Loop>
void RunLoop(Loop loop, const MethodCall& call) {
  Report report;
  typename Loop::Pass pass{};
  const std::int64_t passCount = Loop::PassCount(call.termCount);
  for (std::int64_t k = 0; k < passCount; ++k) {
    pass = loop.Next();
    if (call.showProgress && report.Count()) Loop::Line(report, pass, call);
  }
  Loop::Result(pass, call);
}

// One run of a loop for calls of many counts. The loop runs once, as far as
// the largest of the counts takes it, and keeps the passes that the counts
// need: the last pass of each, and the passes whose progress lines are
// printed (the same for every count, as the report starts afresh). A call
// then writes what RunLoop writes for its count from the kept passes; a call
// for a count not given here runs the loop from the start. Calls for every
// count up to N thus make N passes in all, where a run for each would make
// about N * N / 2.
template <typename Loop>
class Runs {
 public:
  explicit Runs(const std::vector<std::int32_t>& counts, Loop loop = Loop{})
      : start_(loop) {
    std::int64_t last = 0;
    for (const std::int32_t count : counts) {
      const std::int64_t passCount = Loop::PassCount(count);
      kept_[passCount];
      last = std::max(last, passCount);
    }
    Report report;
    for (std::int64_t k = 1; k <= last; ++k) {
      const typename Loop::Pass pass = loop.Next();
      const bool printed = report.Count();
      const auto kept = kept_.find(k);
      if (kept != kept_.end()) {
        kept->second = pass;
      } else if (printed) {
        kept_.emplace(k, pass);
      }
    }
  }

  void operator()(const MethodCall& call) const {
    const std::int64_t passCount = Loop::PassCount(call.termCount);
    if (!kept_.contains(passCount)) {
      RunLoop(start_, call);
      return;
    }
    Report report;
    if (call.showProgress) {
      for (std::int64_t k = 1; k <= passCount; ++k) {
        if (report.Count()) Loop::Line(report, kept_.at(k), call);
      }
    }
    Loop::Result(kept_.at(passCount), call);
  }

 private:
  Loop start_;  // the loop before its first pass
  // By pass number; pass 0 is the state before the first pass.
  std::map<std::int64_t, typename Loop::Pass> kept_{{0, {}}};
};

inline std::int64_t PassesFrom(std::int64_t first, std::int32_t termCount) {
  return std::max<std::int64_t>(std::int64_t{termCount} - first + 1, 0);
}

// The estimate of a pass is worked out only for the lines printed: the
// others are never seen.
struct EulerLoop {
  struct Pass {
    double sum = 0.0;
  };
  std::int64_t k = 0;
  Pass last;

  static std::int64_t PassCount(std::int32_t termCount) {
    return PassesFrom(1, termCount);
  }
  Pass Next() {
    ++k;
    const Real square = static_cast<Real>(k) * static_cast<Real>(k);
    last.sum = static_cast<double>(1.0 / square + last.sum);
    return last;
  }
  static double Estimate(const Pass& pass) {
    return static_cast<double>(Sqrt(Real{pass.sum} * 6.0));
  }
  static void Line(const Report& report, const Pass& pass,
                   const MethodCall& call) {
    report.Write(Estimate(pass), -1.0, call);
  }
  static void Result(const Pass& pass, const MethodCall& call) {
    call.out.WriteStatement(TermsResultLayout, 1, Name(MethodId::kEulerSeries),
                            call.termCount, Estimate(pass));
  }
};

inline void Euler(const MethodCall& call) { RunLoop(EulerLoop{}, call); }

struct GregoryLoop {
  struct Pass {
    double sum = 0.0;
  };
  double sign = -1.0;
  double denominator = -1.0;
  Pass last;

  static std::int64_t PassCount(std::int32_t termCount) {
    return PassesFrom(1, termCount);
  }
  Pass Next() {
    denominator = static_cast<double>(Real{2.0} + denominator);
    sign = -sign;
    last.sum =
        static_cast<double>(static_cast<Real>(sign) / denominator + last.sum);
    return last;
  }
  static double Estimate(const Pass& pass) {
    return static_cast<double>(Real{pass.sum} * 4.0);
  }
  static void Line(const Report& report, const Pass& pass,
                   const MethodCall& call) {
    report.Write(Estimate(pass), -1.0, call);
  }
  static void Result(const Pass& pass, const MethodCall& call) {
    call.out.WriteStatement(TermsResultLayout, 4,
                            Name(MethodId::kGregorySeries), call.termCount,
                            Estimate(pass));
  }
};

inline void Gregory(const MethodCall& call) { RunLoop(GregoryLoop{}, call); }

// A count of 0 shows 0.0 (the scale 4/N/N has no value then).
inline void Japanese(const MethodCall& call) {
  static constexpr RecordFormat JapaneseResultLayout =
      "(/, 1X, 'Method ', I2, 1X, A, /, 1X, 'FOR ', I10, ' TERMS', /, 5X, "
      "'ESTIMATED VALUE FOR PI IS ', F20.15)";
  Report report;
  const std::int32_t n = call.termCount;
  const Real nn = static_cast<Real>(n) * static_cast<Real>(n);
  double sum = 0.0;
  double estimate = 0.0;
  for (std::int64_t i = 1; i <= n; ++i) {
    const Real ii = static_cast<Real>(i) * static_cast<Real>(i);
    sum = static_cast<double>(Sqrt(nn - ii) + sum);
    // The inner sum only shows on the lines printed, so it is formed only
    // for their passes.
    if (call.showProgress && report.Count()) {
      double innerSum = 0.0;
      for (std::int64_t j = 1; j <= i; ++j) {
        const Real jj = static_cast<Real>(j) * static_cast<Real>(j);
        innerSum = static_cast<double>(Sqrt(ii - jj) + innerSum);
      }
      estimate = static_cast<double>(4.0 / static_cast<Real>(i) /
                                     static_cast<Real>(i) * innerSum);
      report.Write(estimate, -1.0, call);
    }
  }
  estimate = n == 0 ? 0.0
                    : static_cast<double>(4.0 / static_cast<Real>(n) /
                                          static_cast<Real>(n) * sum);
  call.out.WriteStatement(JapaneseResultLayout, 3,
                          Name(MethodId::kJapaneseMethod), n, estimate);
}

inline double DegreesToRadians(double degrees) {
  // Pi is rounded to double before it is used, while the division by 180 stays in Real. Both steps
  // affect the last bits of every angle.
  const double pi = static_cast<double>(AtanOfOne() * 4.0);
  return static_cast<double>(Real{degrees} / 180.0 * pi);
}

struct PolygonLoop {
  struct Pass {
    double inscribed = 0.0;
    double circumscribed = 0.0;
  };
  std::int64_t n = 2;

  static std::int64_t PassCount(std::int32_t termCount) {
    return PassesFrom(3, termCount);
  }
  Pass Next() {
    ++n;
    const double r = 1.0;
    const double degrees = static_cast<double>(180.0 / static_cast<Real>(n));
    const double radians = DegreesToRadians(degrees);
    return {static_cast<double>(Tan(radians) * r * 2.0 * static_cast<Real>(n) /
                                r / 2.0),
            static_cast<double>(Sin(radians) * r * 2.0 * static_cast<Real>(n) /
                                r / 2.0)};
  }
  static void Line(const Report& report, const Pass& pass,
                   const MethodCall& call) {
    report.Write(pass.inscribed, pass.circumscribed, call);
  }
  static void Result(const Pass& pass, const MethodCall& call) {
    static constexpr RecordFormat PolygonResultLayout =
        "(/, 1X, 'Method ', I2, 1X, A, 'FOR ', I10, ' TERMS', /, 1X, "
        "'INSCRIBED CIRCLE EST OF PI IS ', F20.15, /, 1X, "
        "'CIRCUMSCRIBED CIRCLE EST OF PI IS ', F20.15)";
    call.out.WriteStatement(PolygonResultLayout, 5,
                            NameAtLength(MethodId::kPolygons, call.choice),
                            call.termCount, pass.inscribed, pass.circumscribed);
  }
};

// Below 3 sides there is no pass, and both estimates show 0.0.
inline void Polygons(const MethodCall& call) { RunLoop(PolygonLoop{}, call); }

struct Generator {
  std::uint32_t state = 0;
  void Seed(std::uint16_t seed) { state = seed; }
  float Draw() {
    // The unsigned arithmetic wraps modulo 2^32, and the draw is bits 16 to 30 of the new state.
    // From seed 0 the state becomes 2531011, whose draw is 38 / 32768.
    state = state * 214013u + 2531011u;
    return static_cast<float>((state >> 16) & 0x7FFFu) / 32768.0f;
  }
};

// The literal crossing test of one throw: x <= h.
inline bool Crosses(float r1, float r2) {
  const double l = 1.0;
  const double d = 2.0;
  // The first draw is a fraction of a half turn and the second the distance. With r1 = 0.5 the
  // angle is 90 degrees and h is 0.5, so a distance of 0.5 still crosses and 0.75 does not.
  const double degrees = static_cast<double>(static_cast<Real>(r1) * 180.0);
  const double radians = DegreesToRadians(degrees);
  const double x = static_cast<double>(Real{d} / 2.0 * r2);
  const double h = static_cast<double>(Sin(radians) * l * 0.5);
  return x <= h;
}

inline double MonteCarloEstimate(std::int32_t crossings, std::int32_t throws) {
  // Without a crossing p would be 0 and the division below would have no finite result.
  if (throws <= 0 || crossings <= 0) return 0.0;
  const double l = 1.0;
  const double d = 2.0;
  // The ratio is rounded to double before it is used. 318 crossings in 1000 throws give p = 0.318
  // and an estimate of about 3.1447.
  const double p = static_cast<double>(static_cast<Real>(crossings) / throws);
  return static_cast<double>(Real{l} * 2.0 / (d * static_cast<Real>(p)));
}

struct MonteCarloLoop {
  struct Pass {
    std::int32_t crossings = 0;
    std::int32_t throws = 0;
  };
  Generator generator;
  Pass last;

  explicit MonteCarloLoop(std::uint16_t seed) { generator.Seed(seed); }

  static std::int64_t PassCount(std::int32_t termCount) {
    return PassesFrom(1, termCount);
  }
  Pass Next() {
    const float r1 = generator.Draw();
    const float r2 = generator.Draw();
    if (Crosses(r1, r2)) ++last.crossings;
    ++last.throws;
    return last;
  }
  static void Line(const Report& report, const Pass& pass,
                   const MethodCall& call) {
    report.Write(MonteCarloEstimate(pass.crossings, pass.throws), -1.0, call);
  }
  static void Result(const Pass& pass, const MethodCall& call) {
    static constexpr RecordFormat MonteCarloResultLayout =
        "(/, 1X, 'Method ', I2, 1X, A, 1X, 'FOR ', I10, ' THROWS', /, 1X, "
        "'PI IS ', F20.15)";
    call.out.WriteStatement(MonteCarloResultLayout, 6,
                            NameAtLength(MethodId::kMonteCarlo, call.choice),
                            call.termCount,
                            MonteCarloEstimate(pass.crossings, pass.throws));
  }
};

inline void MonteCarlo(const MethodCall& call, std::uint16_t seed) {
  RunLoop(MonteCarloLoop{seed}, call);
}

inline void Brouncker(const MethodCall& call) {
  Report report;
  // 2 * count - 1 modulo 2^32, as a signed value.
  std::int64_t wrapped = (2 * std::int64_t{call.termCount} - 1) % (1LL << 32);
  // The remainder keeps the dividend's sign, so either side may need a shift into the signed
  // 32-bit range. A count of 2147483647 gives 4294967293, which becomes -3.
  if (wrapped >= (1LL << 31)) wrapped -= 1LL << 32;
  if (wrapped < -(1LL << 31)) wrapped += 1LL << 32;
  double k = static_cast<double>(wrapped);
  double f = static_cast<double>(static_cast<Real>(k) * k / 2.0 + 2.0);
  // The fraction is worked from its innermost part outwards, so f is no estimate until the end and
  // progress passes -1.0 twice. The body runs at least once. For a count of 3, k is 5 and f starts
  // at 14.5; the passes for k = 5 and 3 give 3.7241 and 4.4167, and the estimate is about 3.2615.
  do {
    f = static_cast<double>(static_cast<Real>(k) * k / f + 2.0);
    if (call.showProgress) report(-1.0, -1.0, call);
    k = static_cast<double>(Real{k} - 2.0);
  } while (!(k <= 1.0));
  const double estimate =
      static_cast<double>(Real{4.0} / (Real{1.0} / f + 1.0));
  // Number and name both come from the running choice here, not from a fixed method.
  call.out.WriteStatement(TermsResultLayout, Number(call.choice.id),
                          NameAtLength(call.choice.id, call.choice),
                          call.termCount, estimate);
}

// The bytes a method writes for one call.
template <typename Method>
std::string Output(Method&& method, MethodId id, bool showProgress,
                   std::int32_t termCount) {
  StringSink sink;
  RecordOutput out(sink);
  method(MethodCall{out, ChoiceFor(id), showProgress, termCount});
  // Text() refers into the local sink, so the result is copied out before the sink goes.
  return sink.Text();
}

}  // namespace literal
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_LITERAL_METHODS_H_

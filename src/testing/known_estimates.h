// Test support only: estimates whose printed digits are known, each as the
// result block shows it in its F20.15 field. Every value was computed by
// tools/generate/literal_loops.cpp, which shares no code with the program
// (the method's loop in native x87 long double), for example
//   printf 'euler 13 0\n' | build/default/tools/generate/literal_loops
// and printed from the double's exact value to 15 decimals.
#ifndef TORVEX_TESTING_KNOWN_ESTIMATES_H_
#define TORVEX_TESTING_KNOWN_ESTIMATES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console/record_format.h"
#include "console/record_output.h"
#include "menu/menu_choices.h"
#include "menu/method_call.h"
#include "methods/methods.h"
#include "testing/string_stream.h"
namespace torvex {
inline namespace test_support {
namespace known {

// The labels in front of the estimates of a result block.
inline constexpr std::string_view kEstimated = "ESTIMATED VALUE FOR PI IS ";
inline constexpr std::string_view kInscribed = "INSCRIBED CIRCLE EST OF PI IS ";
inline constexpr std::string_view kCircumscribed =
    "CIRCUMSCRIBED CIRCLE EST OF PI IS ";
inline constexpr std::string_view kPiIs = "PI IS ";

// The Monte Carlo rows throw from seed 0.
inline void MonteCarloFromSeed0(const MethodCall& call) {
  ThrowNeedles(call, 0);
}

struct KnownEstimate {
  MethodId id;
  MethodEntry method;
  std::int32_t count;
  std::string_view label;    // the text in front of the field
  std::string_view printed;  // the field without its leading blanks
};

inline constexpr KnownEstimate kKnownEstimates[] = {
    {MethodId::kEulerSeries, EulersMethod, 1, kEstimated, "2.449489742783178"},
    {MethodId::kEulerSeries, EulersMethod, 2, kEstimated, "2.738612787525831"},
    {MethodId::kEulerSeries, EulersMethod, 3, kEstimated, "2.857738033247041"},
    {MethodId::kEulerSeries, EulersMethod, 10, kEstimated, "3.049361635982070"},
    // Ends in 0 when the steps are rounded to double.
    {MethodId::kEulerSeries, EulersMethod, 13, kEstimated, "3.070075371893221"},
    {MethodId::kEulerSeries, EulersMethod, 20, kEstimated, "3.094669524113704"},
    {MethodId::kEulerSeries, EulersMethod, 25, kEstimated, "3.103923391700576"},
    {MethodId::kJapaneseMethod, JapaneseMethod, 1, kEstimated,
     ".000000000000000"},
    {MethodId::kJapaneseMethod, JapaneseMethod, 2, kEstimated,
     "1.732050807568877"},
    {MethodId::kJapaneseMethod, JapaneseMethod, 3, kEstimated,
     "2.250886712109324"},
    // Ends in 1 when the steps are rounded to double.
    {MethodId::kJapaneseMethod, JapaneseMethod, 4, kEstimated,
     "2.495709068102440"},
    {MethodId::kJapaneseMethod, JapaneseMethod, 5, kEstimated,
     "2.637048828883552"},
    {MethodId::kGregorySeries, GregoryMethod, 1, kEstimated,
     "4.000000000000000"},
    // Ends in 7 when the steps are rounded to double.
    {MethodId::kGregorySeries, GregoryMethod, 3, kEstimated,
     "3.466666666666666"},
    {MethodId::kGregorySeries, GregoryMethod, 4, kEstimated,
     "2.895238095238095"},
    {MethodId::kGregorySeries, GregoryMethod, 5, kEstimated,
     "3.339682539682539"},
    {MethodId::kGregorySeries, GregoryMethod, 10, kEstimated,
     "3.041839618929401"},
    {MethodId::kGregorySeries, GregoryMethod, 20, kEstimated,
     "3.091623806667838"},
    {MethodId::kGregorySeries, GregoryMethod, 30, kEstimated,
     "3.108268566698945"},
    {MethodId::kGregorySeries, GregoryMethod, 40, kEstimated,
     "3.116596556793831"},
    {MethodId::kGregorySeries, GregoryMethod, 50, kEstimated,
     "3.121594652591010"},
    {MethodId::kGregorySeries, GregoryMethod, 60, kEstimated,
     "3.124927143928995"},
    {MethodId::kGregorySeries, GregoryMethod, 70, kEstimated,
     "3.127307667981233"},
    {MethodId::kGregorySeries, GregoryMethod, 80, kEstimated,
     "3.129093141775720"},
    {MethodId::kGregorySeries, GregoryMethod, 90, kEstimated,
     "3.130481885361307"},
    {MethodId::kGregorySeries, GregoryMethod, 100, kEstimated,
     "3.131592903558552"},
    // 48/17: count 0 starts at K = -1, which makes the same single pass.
    {MethodId::kBrouncker, BrounckerMethod, 0, kEstimated, "2.823529411764706"},
    {MethodId::kBrouncker, BrounckerMethod, 1, kEstimated, "2.823529411764706"},
    {MethodId::kBrouncker, BrounckerMethod, 2, kEstimated, "3.087719298245614"},
    {MethodId::kBrouncker, BrounckerMethod, 10, kEstimated,
     "3.061690735554712"},
    {MethodId::kBrouncker, BrounckerMethod, 11, kEstimated,
     "3.215888704682800"},
    // A count below 0 also makes one pass, but from K = 2 * count - 1:
    // -1 starts at K = -3 and gives 176/57 as the count 2 does.
    {MethodId::kBrouncker, BrounckerMethod, -1, kEstimated,
     "3.087719298245614"},
    {MethodId::kBrouncker, BrounckerMethod, -5, kEstimated,
     "3.189627228525122"},
    {MethodId::kBrouncker, BrounckerMethod, -1'000'000, kEstimated,
     "3.199999999999680"},
    // 4 tan 45 and 4 sin 45 = 2 sqrt 2; 6 tan 30 = 2 sqrt 3 and 6 sin 30.
    {MethodId::kPolygons, InscribedCircumscribedMethod, 4, kInscribed,
     "4.000000000000000"},
    {MethodId::kPolygons, InscribedCircumscribedMethod, 4, kCircumscribed,
     "2.828427124746190"},
    {MethodId::kPolygons, InscribedCircumscribedMethod, 6, kInscribed,
     "3.464101615137754"},
    {MethodId::kPolygons, InscribedCircumscribedMethod, 6, kCircumscribed,
     "3.000000000000000"},
    {MethodId::kPolygons, InscribedCircumscribedMethod, 12, kInscribed,
     "3.215390309173472"},
    {MethodId::kPolygons, InscribedCircumscribedMethod, 12, kCircumscribed,
     "3.105828541230249"},
    // Seed 0: 3 of 10 throws cross. 304 of 1000 cross, and with
    // P = 0.304 rounded to double, 1 / P is 3.28947368421052654...
    {MethodId::kMonteCarlo, MonteCarloFromSeed0, 10, kPiIs,
     "3.333333333333333"},
    {MethodId::kMonteCarlo, MonteCarloFromSeed0, 1000, kPiIs,
     "3.289473684210527"},
};

// The known field of choice `id` at `count` after `label`, or a text that
// no field shows when the table has none.
constexpr std::string_view Printed(MethodId id, std::int32_t count,
                                   std::string_view label = kEstimated) {
  for (const KnownEstimate& known : kKnownEstimates) {
    if (known.id == id && known.count == count && known.label == label) {
      return known.printed;
    }
  }
  return "(not in the table of known estimates)";
}

// `printed` as its 20-column field shows it.
inline std::string InField(std::string_view printed) {
  return std::string(printed.size() < 20 ? 20 - printed.size() : 0, ' ')
      .append(printed);
}

// `value` as an F20.15 field prints it, without the leading blanks.
inline std::string AsPrinted(double value) {
  static constexpr RecordFormat kFieldLayout = "(1X, F20.15)";
  StringSink sink;
  RecordOutput out(sink);
  out.WriteStatement(kFieldLayout, value);
  const std::string& text = sink.Text();
  return text.substr(text.find_first_not_of(' '));
}

}  // namespace known
}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_KNOWN_ESTIMATES_H_

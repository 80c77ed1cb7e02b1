// A probe into record output, for tests: the renderer behind WriteStatement
// without the compile-time check of the values against the layout, to show
// what it does with too few values or values of another kind.
#ifndef TORVEX_TESTING_RECORD_OUTPUT_PROBE_H_
#define TORVEX_TESTING_RECORD_OUTPUT_PROBE_H_

#include <span>

#include "console/output_value.h"
#include "console/record_format.h"
#include "console/record_output.h"
namespace torvex {
inline namespace test_support {

class RecordOutputProbe {
 public:
  static void WriteUnchecked(RecordOutput& out, const RecordFormat& layout,
                             std::span<const OutputValue> values) {
    out.Render(layout, values);
  }
};

}  // namespace test_support
}  // namespace torvex

#endif  // TORVEX_TESTING_RECORD_OUTPUT_PROBE_H_

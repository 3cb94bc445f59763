// Running and checking the cases of the handler tests.
#include "support/analysis_cases.h"

#include <gtest/gtest.h>

namespace udcsplit::testing {

// The checks are non-fatal, so one mismatch still lets the rest report, each under the notation's
// trace.
void ExpectAnalysis(AnalysisHarness& h, const AnalysisCase& c) {
  SCOPED_TRACE(c.notation);
  const Written w = h.Analyse(c.notation);
  EXPECT_EQ(w.ok, c.ok);
  EXPECT_EQ(w.problems, c.problems);
  EXPECT_EQ(w.log, c.log);
  EXPECT_FALSE(w.unterminated) << "a line without CR LF";
  if (!c.label.empty()) {
    EXPECT_EQ(h.state.locationLabel, c.label);
  }
}

void ExpectEach(const std::vector<AnalysisCase>& cases) {
  for (const AnalysisCase& c : cases) {
    // Built inside the loop so that no label or other state carries over from the previous
    // notation.
    AnalysisHarness h;
    ExpectAnalysis(h, c);
  }
}

std::string Pass(std::string_view rest) {
  // Both are copied into strings because two string_views cannot be joined with +.
  return std::string(analysis_text::kRestToAnalyse) + std::string(rest);
}

}  // namespace udcsplit::testing

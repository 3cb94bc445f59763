// The analogy check: does `analogySubject` begin like a notation formed by analogy?
//
// CheckAnalogy sets `locationLabel` to its own text on every call. When a rule of the table
// holds it logs its problem line and flags the component as a problem; otherwise it writes
// nothing and leaves `problemFlag` as it was. It changes no other field.
#ifndef UDCSPLIT_ANALYSIS_ANALOGY_CHECK_H_
#define UDCSPLIT_ANALYSIS_ANALOGY_CHECK_H_

#include <string_view>

#include "analogy/analogy_index.h"
#include "analysis/line_state.h"
#include "analysis/write_record.h"
#include "output/log.h"

namespace udcsplit {

namespace analogy_text {
inline constexpr std::string_view kLabel = "Kivetelek szubrutin";
}  // namespace analogy_text

// Inline, so that a handler calls the index directly.
inline void CheckAnalogy(LineState& s) {
  s.locationLabel = analogy_text::kLabel;
  if (!AnyAnalogyRuleHolds(s.analogySubject)) return;
  LogLine(s.out, RowOf(ProblemReason::kAnalogy).logLine);
  FlagProblem(s, ProblemReason::kAnalogy);
}

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALYSIS_ANALOGY_CHECK_H_

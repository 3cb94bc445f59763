// The analogy check: does `analogySubject` begin like a notation formed by analogy?
//
// CheckAnalogy sets `locationLabel` to its own text on every call. When a rule of the table
// holds it logs its problem line and sets `problemFlag`; otherwise it writes nothing and leaves
// `problemFlag` as it was. It changes no other field.
#ifndef UDCSPLIT_ANALOGY_ANALOGY_CHECK_H_
#define UDCSPLIT_ANALOGY_ANALOGY_CHECK_H_

#include <string_view>

#include "analogy/analogy_index.h"
#include "base/run_state.h"
#include "output/log.h"

namespace udcsplit {

namespace analogy_text {
inline constexpr std::string_view kLabel = "Kivetelek szubrutin";
inline constexpr std::string_view kAnalogy =
    "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.";
}  // namespace analogy_text

// Inline, so that a handler calls the index directly.
inline void CheckAnalogy(RunState& s) {
  s.locationLabel = analogy_text::kLabel;
  if (!AnyAnalogyRuleHolds(s.analogySubject)) return;
  LogLine(s, analogy_text::kAnalogy);
  s.problemFlag = true;
}

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALOGY_ANALOGY_CHECK_H_

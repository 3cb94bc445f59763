// The analogy check: does `analogySubject` begin like a notation formed by analogy?
//
// CheckAnalogy sets `locationLabel` to its own text on every call. When a rule of the table
// holds it logs its problem line and sets `problemFlag`; otherwise it writes nothing and leaves
// `problemFlag` as it was. It changes no other field.
#ifndef UDCSPLIT_ANALOGY_ANALOGY_CHECK_H_
#define UDCSPLIT_ANALOGY_ANALOGY_CHECK_H_

#include <string_view>

#include "analogy/analogy_rules.h"
#include "base/run_state.h"

namespace udcsplit {

namespace analogy_text {
inline constexpr std::string_view kLabel = "Kivetelek szubrutin";
inline constexpr std::string_view kAnalogy =
    "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.";
}  // namespace analogy_text

void CheckAnalogy(RunState& s);

bool TermHolds(const AnalogyTerm& term, std::string_view subject);
bool RuleHolds(const AnalogyRule& rule, std::string_view subject);

// The 0-based index of the first rule in table order that holds for `subject`, or -1. Goes
// through the whole table; the run itself asks AnyAnalogyRuleHolds.
int FirstHoldingRule(std::string_view subject);

// Whether some rule holds for `subject`: the same verdict as FirstHoldingRule() >= 0, found
// through an index on the subject's first three bytes so that a check costs a handful of
// comparisons instead of 426.
bool AnyAnalogyRuleHolds(std::string_view subject);

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALOGY_ANALOGY_CHECK_H_

// The plain walk through the analogy rules, term by term in table order.
#include "analogy/analogy_rules.h"

namespace udcsplit {

bool TermHolds(const AnalogyTerm& term, std::string_view subject) {
  return Satisfies(term.comparison, ComparePrefix(subject, term.prefixLength, term.literal));
}

bool RuleHolds(const AnalogyRule& rule, std::string_view subject) {
  for (int i = 0; i < rule.termCount; ++i) {
    if (!TermHolds(rule.terms[i], subject)) return false;
  }
  return true;
}

int FirstHoldingRule(std::string_view subject) {
  for (size_t r = 0; r < kAnalogyRuleCount; ++r) {
    if (RuleHolds(kAnalogyRules[r], subject)) return static_cast<int>(r);
  }
  return -1;
}

}  // namespace udcsplit

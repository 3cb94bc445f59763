// Whether some analogy rule holds for a subject, found through an index over the rule table.
#ifndef UDCSPLIT_ANALOGY_ANALOGY_INDEX_H_
#define UDCSPLIT_ANALOGY_ANALOGY_INDEX_H_

#include <string_view>

namespace udcsplit {

// The same verdict as FirstHoldingRule(subject) >= 0, found through an index on the subject's
// first three bytes so that a check costs a handful of comparisons instead of a walk through
// every rule. The index is built on the first call.
bool AnyAnalogyRuleHolds(std::string_view subject);

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALOGY_ANALOGY_INDEX_H_

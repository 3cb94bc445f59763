// The analogy check of a run: the subject against the index of the rules.
#include "analogy/analogy_check.h"

#include "analogy/analogy_index.h"
#include "output/log.h"

namespace udcsplit {

void CheckAnalogy(RunState& s) {
  s.locationLabel = analogy_text::kLabel;
  if (!AnyAnalogyRuleHolds(s.analogySubject)) return;
  LogLine(s, analogy_text::kAnalogy);
  s.problemFlag = true;
}

}  // namespace udcsplit

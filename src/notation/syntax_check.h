// The syntax check of one UDC notation against the UDC's tables of signs: what breaks the
// syntax, where, and the notation with every fix that is certain applied. It reads the notation
// only; the analysis never sees what it finds.
//
// Conservative by design: whatever the UDC's rules allow gets no finding, including an
// independent auxiliary cited first or alone ("(73)339.5", "(075)"), intercalation
// ("347.78(410)5"), alphabetical extension ("929Kossuth", "(437.13 Jičín)"), non-UDC
// notation after "*", and the bi-terminal and abbreviated ranges ("(44+460)", "523.41/.43").
#ifndef UDCSPLIT_NOTATION_SYNTAX_CHECK_H_
#define UDCSPLIT_NOTATION_SYNTAX_CHECK_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "notation/check_rules.h"

namespace udcsplit {

struct Finding {
  CheckRule rule;
  // 1-based, in code points of the notation; a byte that does not decode as UTF-8 counts as one.
  int32_t position;
  // The bytes of the notation the finding covers: a view into the notation that was checked,
  // valid while its bytes are.
  std::string_view text;
  // Whether the finding has a certain fix, applied in the result's suggestion.
  bool fixed;
};

struct CheckResult {
  // In the order of their positions.
  std::vector<Finding> findings;
  // The whole notation with every certain fix applied; empty when no finding has one.
  std::string suggestion;

  bool HasErrors() const;
};

// Checks `notation` (UTF-8; other character sets are decoded by the caller) and replaces what
// `result` held. The result's buffers are reused, so a run of lines allocates only while a line
// is longer or has more findings than any before it.
void CheckNotation(std::string_view notation, CheckResult& result);

// The same check without its fast path for plain notations, which the tests hold it against.
void CheckEveryUnit(std::string_view notation, CheckResult& result);

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_SYNTAX_CHECK_H_

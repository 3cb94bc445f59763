// Why a component needs a person's attention: the one table that gives each reason its line in
// the log and its text in the report, so that the two never disagree.
//
// The log lines are the system's own, byte for byte; the report texts are new, English here and
// translated where they are shown.
#ifndef UDCSPLIT_BASE_PROBLEM_REASON_H_
#define UDCSPLIT_BASE_PROBLEM_REASON_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "base/translatable.h"

namespace udcsplit {

enum class ProblemReason : uint8_t {
  kNone,
  kAnalogy,               // a notation formed by analogy
  kRestrictedHyphenZero,  // "-0" inside a main-table number of 616 to 619
  kRestrictedDoubleZero,  // "-00" inside a main-table number
  kRestrictedPointZero,   // ".0" inside a main-table number
  kApostrophe,            // an apostrophe subdivision
};

struct ProblemReasonRow {
  ProblemReason reason;
  std::string_view name;     // for scripts: the JSON report's value
  std::string_view logLine;  // what the log says when the analysis finds it
  const char* reportText;    // what the report says, translated where it is shown
};

inline constexpr std::array<ProblemReasonRow, 5> kProblemReasons = {{
    {ProblemReason::kAnalogy, "analogy",
     "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.",
     N_("notation formed by analogy, for a separate program")},
    {ProblemReason::kRestrictedHyphenZero, "restricted-hyphen-zero",
     "Problema! Kotojel nullas korlatozottan kozos alosztas.",
     N_("restricted common auxiliary -0 inside a main-table number")},
    {ProblemReason::kRestrictedDoubleZero, "restricted-double-zero",
     "Problema! Kotojel nulla nullas korlatozottan kozos alosztas.",
     N_("restricted common auxiliary -00 inside a main-table number")},
    {ProblemReason::kRestrictedPointZero, "restricted-point-zero",
     "Problema! Pont nullas korlatozottan kozos alosztas.",
     N_("restricted common auxiliary .0 inside a main-table number")},
    {ProblemReason::kApostrophe, "apostrophe", "Problema! Aposztrofos alosztas.",
     N_("apostrophe subdivision")},
}};

// The row of `reason`, which must not be kNone.
constexpr const ProblemReasonRow& RowOf(ProblemReason reason) {
  return kProblemReasons[static_cast<size_t>(reason) - 1];
}

// The rows stand in the order of the enum, so that RowOf is an index.
constexpr bool RowsInEnumOrder() {
  for (size_t k = 0; k < kProblemReasons.size(); ++k) {
    if (static_cast<size_t>(kProblemReasons[k].reason) != k + 1) return false;
  }
  return true;
}
static_assert(RowsInEnumOrder(), "kProblemReasons must list the reasons in the enum's order");

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_PROBLEM_REASON_H_

// The rule table of the analogy check: which notations are formed by analogy.
//
// A term holds when the first `prefixLength` bytes of the subject (the whole subject when it is
// shorter) compare with `literal` as its comparison says; a rule holds when all its terms hold.
#ifndef UDCSPLIT_ANALOGY_ANALOGY_RULES_H_
#define UDCSPLIT_ANALOGY_ANALOGY_RULES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace udcsplit {

enum AnalogyComparison : uint8_t { kEqual, kAtOrAbove, kAtOrBelow };

struct AnalogyTerm {
  uint8_t prefixLength;
  AnalogyComparison comparison;
  std::string_view literal;
};

struct AnalogyRule {
  AnalogyTerm terms[2];
  uint8_t termCount;
};

inline constexpr size_t kAnalogyRuleCount = 426;

extern const std::array<AnalogyRule, kAnalogyRuleCount> kAnalogyRules;

}  // namespace udcsplit

#endif  // UDCSPLIT_ANALOGY_ANALOGY_RULES_H_

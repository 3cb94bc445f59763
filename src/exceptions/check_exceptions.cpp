// The analogy check and its index.
//
// Every term compares a prefix of at least three bytes with a literal of at least three bytes,
// so the subject's first three bytes alone decide a term unless they equal the literal's first
// three: below them, the prefix is below the literal; above them, above it. Each rule therefore
// can only hold for a closed interval of three-byte keys. The index splits the key space at the
// ends of those intervals and lists, for each piece, the rules that may hold there; only those
// are then checked in full. A subject shorter than three bytes takes 0 for its missing bytes,
// which orders below every literal byte, just as the shorter text orders below the longer.
#include "exceptions/check_exceptions.h"

#include <algorithm>
#include <vector>

#include "output/log.h"

namespace udcsplit {
namespace {

constexpr size_t kKeyBytes = 3;
constexpr uint32_t kKeyCount = 1u << (8 * kKeyBytes);

uint32_t KeyOf(std::string_view text) {
  uint32_t key = 0;
  for (size_t i = 0; i < kKeyBytes; ++i) {
    key = (key << 8) | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
  }
  return key;
}

struct KeyInterval {
  uint32_t low;
  uint32_t high;  // inclusive
};

KeyInterval IntervalOf(const AnalogyRule& rule) {
  KeyInterval interval{0, kKeyCount - 1};
  for (int i = 0; i < rule.termCount; ++i) {
    const AnalogyTerm& term = rule.terms[i];
    const uint32_t key = KeyOf(term.literal);
    if (term.comparison != kAtOrBelow) interval.low = std::max(interval.low, key);
    if (term.comparison != kAtOrAbove) interval.high = std::min(interval.high, key);
  }
  return interval;
}

class AnalogyIndex {
 public:
  AnalogyIndex() {
    std::vector<KeyInterval> intervals;
    intervals.reserve(kAnalogyRules.size());
    for (const AnalogyRule& rule : kAnalogyRules) intervals.push_back(IntervalOf(rule));
    starts_.push_back(0);
    for (const KeyInterval& k : intervals) {
      if (k.low > k.high) continue;
      starts_.push_back(k.low);
      if (k.high + 1 < kKeyCount) starts_.push_back(k.high + 1);
    }
    std::sort(starts_.begin(), starts_.end());
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
    for (uint32_t start : starts_) {
      offsets_.push_back(static_cast<uint32_t>(rules_.size()));
      for (size_t r = 0; r < intervals.size(); ++r) {
        if (intervals[r].low <= start && start <= intervals[r].high) {
          rules_.push_back(static_cast<uint16_t>(r));
        }
      }
    }
    offsets_.push_back(static_cast<uint32_t>(rules_.size()));
  }

  bool AnyHolds(std::string_view subject) const {
    const uint32_t key = KeyOf(subject);
    const size_t piece = static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), key) -
                                             starts_.begin()) -
                         1;
    for (uint32_t i = offsets_[piece]; i < offsets_[piece + 1]; ++i) {
      if (RuleHolds(kAnalogyRules[rules_[i]], subject)) return true;
    }
    return false;
  }

 private:
  std::vector<uint32_t> starts_;   // first key of each piece, ascending
  std::vector<uint32_t> offsets_;  // piece i's rules are rules_[offsets_[i] .. offsets_[i+1])
  std::vector<uint16_t> rules_;
};

const AnalogyIndex& Index() {
  static const AnalogyIndex index;
  return index;
}

}  // namespace

bool TermHolds(const AnalogyTerm& term, std::string_view subject) {
  const int order = subject.substr(0, term.prefixLength).compare(term.literal);
  switch (term.comparison) {
    case kEqual:
      return order == 0;
    case kAtOrAbove:
      return order >= 0;
    case kAtOrBelow:
      return order <= 0;
  }
  return false;
}

bool RuleHolds(const AnalogyRule& rule, std::string_view subject) {
  for (int i = 0; i < rule.termCount; ++i) {
    if (!TermHolds(rule.terms[i], subject)) return false;
  }
  return true;
}

int FirstHoldingRule(std::string_view subject) {
  for (size_t r = 0; r < kAnalogyRules.size(); ++r) {
    if (RuleHolds(kAnalogyRules[r], subject)) return static_cast<int>(r);
  }
  return -1;
}

bool AnyAnalogyRuleHolds(std::string_view subject) { return Index().AnyHolds(subject); }

void CheckExceptions(RunState& s) {
  s.locationLabel = exceptions_text::kLabel;
  if (!AnyAnalogyRuleHolds(s.exceptionSubject)) return;
  LogLine(s, exceptions_text::kAnalogy);
  s.problemFlag = true;
}

}  // namespace udcsplit

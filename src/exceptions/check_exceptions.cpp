// The analogy check and its index.
//
// Every term compares a prefix of at least three bytes with a literal of at least three bytes,
// so the subject's first three bytes alone decide a term unless they equal the literal's first
// three: below them, the prefix is below the literal; above them, above it. Each rule therefore
// can only hold for a closed interval of three-byte keys. The index splits the key space at the
// ends of those intervals and lists, for each piece, the rules that may hold there; only those
// are then checked in full. A subject shorter than three bytes takes 0 for its missing bytes,
// which orders below every literal byte, just as the shorter text orders below the longer.
//
// The literals are made of 14 bytes only, and the pieces begin at keys made of those bytes or
// of the byte right after one of them; so a byte counts only by its class (a literal byte, or
// the gap between two), and a table of 17 x 17 x 17 class triples finds the piece at once.
#include "exceptions/check_exceptions.h"

#include <algorithm>
#include <array>
#include <vector>

#include "output/log.h"

namespace udcsplit {
namespace {

constexpr size_t kKeyBytes = 3;
constexpr uint32_t kKeyCount = 1u << (8 * kKeyBytes);

// The literal bytes in ascending order; each class is one of them or a gap around them.
constexpr std::string_view kLiteralBytes = "'-./0123456789";
constexpr size_t kClassCount = 2 * kLiteralBytes.size() + 1;

// 0 for the bytes below the first literal byte, 2i+1 for the i-th literal byte, 2i+2 for the
// bytes between it and the next.
constexpr std::array<uint8_t, 256> kClassOf = [] {
  std::array<uint8_t, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) {
    uint8_t c = 0;
    for (size_t i = 0; i < kLiteralBytes.size(); ++i) {
      const int literal = static_cast<unsigned char>(kLiteralBytes[i]);
      if (byte == literal) c = static_cast<uint8_t>(2 * i + 1);
      if (byte > literal) c = static_cast<uint8_t>(2 * i + 2);
    }
    classes[byte] = c;
  }
  return classes;
}();

// The smallest byte of each class.
constexpr std::array<uint8_t, kClassCount> kClassStart = [] {
  std::array<uint8_t, kClassCount> starts{};
  for (int byte = 255; byte >= 0; --byte) starts[kClassOf[byte]] = static_cast<uint8_t>(byte);
  return starts;
}();

size_t ClassTripleOf(std::string_view text) {
  size_t triple = 0;
  for (size_t i = 0; i < 3; ++i) {
    triple = triple * kClassCount +
             (i < text.size() ? kClassOf[static_cast<unsigned char>(text[i])] : 0);
  }
  return triple;
}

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
    for (size_t triple = 0; triple < pieceOf_.size(); ++triple) {
      const char bytes[3] = {static_cast<char>(kClassStart[triple / (kClassCount * kClassCount)]),
                             static_cast<char>(kClassStart[triple / kClassCount % kClassCount]),
                             static_cast<char>(kClassStart[triple % kClassCount])};
      const uint32_t key = KeyOf(std::string_view(bytes, 3));
      pieceOf_[triple] = static_cast<uint16_t>(
          std::upper_bound(starts_.begin(), starts_.end(), key) - starts_.begin() - 1);
    }
  }

  bool AnyHolds(std::string_view subject) const {
    const size_t piece = pieceOf_[ClassTripleOf(subject)];
    for (uint32_t i = offsets_[piece]; i < offsets_[piece + 1]; ++i) {
      if (RuleHolds(kAnalogyRules[rules_[i]], subject)) return true;
    }
    return false;
  }

 private:
  std::vector<uint32_t> starts_;   // first key of each piece, ascending
  std::vector<uint32_t> offsets_;  // piece i's rules are rules_[offsets_[i] .. offsets_[i+1])
  std::vector<uint16_t> rules_;
  std::array<uint16_t, kClassCount * kClassCount * kClassCount> pieceOf_{};
};

const AnalogyIndex& Index() {
  static const AnalogyIndex index;
  return index;
}

}  // namespace

namespace {

// The order of the subject's first `n` bytes against `literal`, byte by byte: the texts are a
// few bytes long, where a plain loop beats a call to memcmp.
int ComparePrefix(std::string_view subject, size_t n, std::string_view literal) {
  const size_t length = std::min(subject.size(), n);
  const size_t common = std::min(length, literal.size());
  for (size_t i = 0; i < common; ++i) {
    const auto a = static_cast<unsigned char>(subject[i]);
    const auto b = static_cast<unsigned char>(literal[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (length == literal.size()) return 0;
  return length < literal.size() ? -1 : 1;
}

}  // namespace

bool TermHolds(const AnalogyTerm& term, std::string_view subject) {
  const int order = ComparePrefix(subject, term.prefixLength, term.literal);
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

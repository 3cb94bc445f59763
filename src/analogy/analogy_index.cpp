// The index of the analogy rules.
//
// Every term compares a prefix of at least three bytes with a literal of at least three bytes,
// so the subject's first three bytes (its key) decide a term unless they equal the literal's
// first three: below them, the prefix is below the literal; above them, above it. The index
// splits the key space at every literal's key and at the key right after it, so that within a
// piece every term is settled the same way for all subjects, or needs its full comparison (the
// piece is then the literal's own key). For each piece the index keeps whether some rule holds
// whatever follows, and otherwise the rules that may hold with the terms still to compare;
// those are compared from the fourth byte on, the first three being the key. A subject shorter
// than three bytes takes 0 for its missing bytes, which orders below every literal byte, just as
// the shorter text orders below the longer.
//
// The literals are made of 14 bytes only, and the pieces begin at keys made of those bytes or
// of the byte right after one of them; so a byte counts only by its class (a literal byte, or
// a gap between two that holds bytes: 17 classes), and a table of 17 x 17 x 17 class triples
// finds the piece at once.
//
// A piece that leaves more than a few rules open branches on the class of the next byte (or on
// its absence), and so on down, each branch keeping the rules and terms that its subjects may
// still pass; where the branching stops, the open terms are compared from that byte on. The
// numbers of the busiest classes (62, say) then meet a couple of rules, not dozens.
#include "analogy/analogy_index.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "analogy/analogy_rules.h"

namespace udcsplit {
namespace {

constexpr size_t kKeyBytes = 3;
constexpr uint32_t kKeyCount = 1u << (8 * kKeyBytes);

// The literal bytes in ascending order; each class is one of them or a gap around them.
constexpr std::string_view kLiteralBytes = "'-./0123456789";

// Whether every term of every rule passes `test`.
template <typename Test>
constexpr bool EveryTerm(Test test) {
  for (const AnalogyRule& rule : kAnalogyRules) {
    for (int i = 0; i < rule.termCount; ++i) {
      if (!test(rule.terms[i])) return false;
    }
  }
  return true;
}

static_assert(EveryTerm([](const AnalogyTerm& term) {
                return term.prefixLength >= kKeyBytes && term.literal.size() >= kKeyBytes;
              }),
              "every term must compare a prefix of at least three bytes with a literal of at "
              "least three bytes: the index settles a term by the subject's first three bytes");
static_assert(EveryTerm([](const AnalogyTerm& term) {
                return term.literal.find_first_not_of(kLiteralBytes) == std::string_view::npos;
              }),
              "a literal holds a byte that is missing from kLiteralBytes, which then has no "
              "class of its own");
static_assert(
    [] {
      for (size_t i = 1; i < kLiteralBytes.size(); ++i) {
        if (kLiteralBytes[i - 1] >= kLiteralBytes[i]) return false;
      }
      return true;
    }(),
    "kLiteralBytes must be in ascending byte order, one of each");

// A byte's class counted over all of them: 0 for the bytes below the first literal byte, 2i+1
// for the i-th literal byte, 2i+2 for the bytes between it and the next. Most gaps hold no byte
// (the digits follow one another), and those get no number of their own below.
constexpr uint8_t GapOrLiteralOf(int byte) {
  uint8_t c = 0;
  for (size_t i = 0; i < kLiteralBytes.size(); ++i) {
    const int literal = static_cast<unsigned char>(kLiteralBytes[i]);
    if (byte == literal) c = static_cast<uint8_t>(2 * i + 1);
    if (byte > literal) c = static_cast<uint8_t>(2 * i + 2);
  }
  return c;
}

// Which of those hold a byte.
constexpr std::array<bool, 2 * kLiteralBytes.size() + 1> kClassHeld = [] {
  std::array<bool, 2 * kLiteralBytes.size() + 1> held{};
  for (int byte = 0; byte < 256; ++byte) held[GapOrLiteralOf(byte)] = true;
  return held;
}();

constexpr size_t kClassCount = [] {
  size_t count = 0;
  for (const bool held : kClassHeld) count += held ? 1 : 0;
  return count;
}();

static_assert(kClassCount == 17,
              "the explanation above counts 17 classes: a changed set of literal bytes changes "
              "the count, and the explanation with it");

// The classes that hold a byte, numbered in byte order, so that a lower class still means lower
// bytes; the tables indexed by classes stay small enough for the nearest cache.
constexpr std::array<uint8_t, 256> kClassOf = [] {
  std::array<uint8_t, 2 * kLiteralBytes.size() + 1> number{};
  uint8_t next = 0;
  for (size_t c = 0; c < number.size(); ++c) {
    if (kClassHeld[c]) number[c] = next++;
  }
  std::array<uint8_t, 256> classes{};
  for (int byte = 0; byte < 256; ++byte) classes[byte] = number[GapOrLiteralOf(byte)];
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
  for (size_t i = 0; i < kKeyBytes; ++i) {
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

enum class Settled { kHolds, kFails, kOpen };

// How a term stands for every subject whose key is `key`.
Settled SettleTerm(const AnalogyTerm& term, uint32_t key) {
  const uint32_t literalKey = KeyOf(term.literal);
  if (key == literalKey) return Settled::kOpen;
  return Satisfies(term.comparison, key < literalKey ? -1 : 1) ? Settled::kHolds : Settled::kFails;
}

// A rule that may hold in a node, with the terms that its subjects still have to pass.
struct Candidate {
  uint16_t rule;
  uint8_t openTerms;  // bit i: term i is still to compare
};

static_assert(kAnalogyRuleCount <= UINT16_MAX, "a candidate holds its rule's number in 16 bits");
static_assert(std::size(AnalogyRule{}.terms) <= 8, "a candidate holds its open terms in 8 bits");

// The branches of a node: no byte at the node's depth, or a byte of one of the classes.
constexpr size_t kBranchCount = kClassCount + 1;

size_t BranchOf(std::string_view subject, size_t depth) {
  return depth < subject.size() ? 1 + kClassOf[static_cast<unsigned char>(subject[depth])] : 0;
}

// How an open term stands for the subjects of `branch` at `depth`, their bytes before it being
// the literal's.
Settled SettleTermAt(const AnalogyTerm& term, size_t depth, size_t branch) {
  const bool inPrefix = branch != 0 && depth < term.prefixLength;
  const bool inLiteral = depth < term.literal.size();
  int order = 0;
  if (inPrefix && inLiteral) {
    const size_t literalClass = kClassOf[static_cast<unsigned char>(term.literal[depth])];
    if (branch - 1 == literalClass) return Settled::kOpen;
    order = branch - 1 < literalClass ? -1 : 1;
  } else if (inLiteral) {
    order = -1;  // the prefix ends first
  } else if (inPrefix) {
    order = 1;  // the literal ends first
  }
  return Satisfies(term.comparison, order) ? Settled::kHolds : Settled::kFails;
}

class AnalogyIndex {
 public:
  AnalogyIndex() {
    std::vector<uint32_t> starts{0};
    for (const AnalogyRule& rule : kAnalogyRules) {
      for (int i = 0; i < rule.termCount; ++i) {
        const uint32_t key = KeyOf(rule.terms[i].literal);
        starts.push_back(key);
        if (key + 1 < kKeyCount) starts.push_back(key + 1);
      }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    for (uint32_t start : starts) nodes_.push_back(PieceAt(start));
    for (size_t piece = 0; piece < starts.size(); ++piece) Branch(piece, kKeyBytes);
    Compact();
    for (size_t triple = 0; triple < pieceOf_.size(); ++triple) {
      const char bytes[kKeyBytes] = {
          static_cast<char>(kClassStart[triple / (kClassCount * kClassCount)]),
          static_cast<char>(kClassStart[triple / kClassCount % kClassCount]),
          static_cast<char>(kClassStart[triple % kClassCount])};
      const uint32_t key = KeyOf(std::string_view(bytes, kKeyBytes));
      pieceOf_[triple] = static_cast<uint16_t>(std::upper_bound(starts.begin(), starts.end(), key) -
                                               starts.begin() - 1);
    }
  }

  bool AnyHolds(std::string_view subject) const {
    const Step* step = &steps_[pieceOf_[ClassTripleOf(subject)]];
    size_t depth = kKeyBytes;
    while (step->firstChild != 0) {
      step = &steps_[step->firstChild + BranchOf(subject, depth)];
      ++depth;
    }
    if (step->someRuleHolds) return true;
    const Candidate* candidate = &candidates_[step->firstCandidate];
    for (const Candidate* end = candidate + step->candidateCount; candidate != end; ++candidate) {
      if (OpenTermsHold(kAnalogyRules[candidate->rule], candidate->openTerms, subject, depth)) {
        return true;
      }
    }
    return false;
  }

 private:
  // Up to this many open rules a node compares them; with more it branches.
  static constexpr size_t kMostCandidates = 2;

  struct Node {
    bool someRuleHolds = false;
    std::vector<Candidate> candidates;
    uint32_t firstChild = 0;  // of kBranchCount children; 0 for none (node 0 is a piece)
  };

  // A node as the check walks it: eight bytes, its candidates in one array for all nodes, so
  // that the nodes that busy subjects pass stay in the nearest cache.
  struct Step {
    uint32_t firstChild;
    uint16_t firstCandidate;
    uint8_t candidateCount;
    bool someRuleHolds;
  };

  static Node PieceAt(uint32_t key) {
    Node piece;
    for (size_t r = 0; r < kAnalogyRuleCount && !piece.someRuleHolds; ++r) {
      const AnalogyRule& rule = kAnalogyRules[r];
      uint8_t open = 0;
      bool fails = false;
      for (int i = 0; i < rule.termCount; ++i) {
        const Settled settled = SettleTerm(rule.terms[i], key);
        if (settled == Settled::kFails) fails = true;
        if (settled == Settled::kOpen) open = static_cast<uint8_t>(open | (1u << i));
      }
      if (fails) continue;
      if (open == 0) {
        piece.someRuleHolds = true;
      } else {
        piece.candidates.push_back({static_cast<uint16_t>(r), open});
      }
    }
    if (piece.someRuleHolds) piece.candidates.clear();
    return piece;
  }

  // The child of a node for the subjects of `branch` at `depth`.
  static Node ChildOf(const Node& parent, size_t depth, size_t branch) {
    Node child;
    for (const Candidate& candidate : parent.candidates) {
      const AnalogyRule& rule = kAnalogyRules[candidate.rule];
      uint8_t open = candidate.openTerms;
      bool fails = false;
      for (int i = 0; i < rule.termCount; ++i) {
        if ((open & (1u << i)) == 0) continue;
        const Settled settled = SettleTermAt(rule.terms[i], depth, branch);
        if (settled == Settled::kFails) fails = true;
        if (settled == Settled::kHolds) open = static_cast<uint8_t>(open & ~(1u << i));
      }
      if (fails) continue;
      if (open == 0) {
        child.someRuleHolds = true;
        child.candidates.clear();
        break;
      }
      child.candidates.push_back({candidate.rule, open});
    }
    return child;
  }

  // Gives the node at `at`, whose subjects have been read up to `depth`, children when it
  // leaves too many rules open, and so on down. The terms settle by the end of their literal
  // or prefix, so the branching ends.
  void Branch(size_t at, size_t depth) {
    if (nodes_[at].someRuleHolds || nodes_[at].candidates.size() <= kMostCandidates) return;
    const size_t first = nodes_.size();
    for (size_t branch = 0; branch < kBranchCount; ++branch) {
      nodes_.push_back(ChildOf(nodes_[at], depth, branch));
    }
    nodes_[at].firstChild = static_cast<uint32_t>(first);
    nodes_[at].candidates.clear();
    for (size_t branch = 0; branch < kBranchCount; ++branch) Branch(first + branch, depth + 1);
  }

  // The subject agrees with every open term's literal up to `depth` bytes.
  static bool OpenTermsHold(const AnalogyRule& rule, uint8_t open, std::string_view subject,
                            size_t depth) {
    for (int i = 0; i < rule.termCount; ++i) {
      if ((open & (1u << i)) == 0) continue;
      const AnalogyTerm& term = rule.terms[i];
      if (!Satisfies(term.comparison,
                     ComparePrefix(subject, term.prefixLength, term.literal, depth))) {
        return false;
      }
    }
    return true;
  }

  // The nodes as walked, once all are built.
  void Compact() {
    steps_.reserve(nodes_.size());
    for (const Node& node : nodes_) {
      steps_.push_back({node.firstChild, static_cast<uint16_t>(candidates_.size()),
                        static_cast<uint8_t>(node.candidates.size()), node.someRuleHolds});
      candidates_.insert(candidates_.end(), node.candidates.begin(), node.candidates.end());
    }
    nodes_.clear();
    nodes_.shrink_to_fit();
  }

  std::vector<Node> nodes_;  // while the index is built
  std::vector<Step> steps_;
  std::vector<Candidate> candidates_;
  std::array<uint16_t, kClassCount * kClassCount * kClassCount> pieceOf_{};
};

const AnalogyIndex& Index() {
  static const AnalogyIndex index;
  return index;
}

}  // namespace

bool AnyAnalogyRuleHolds(std::string_view subject) { return Index().AnyHolds(subject); }

}  // namespace udcsplit

// The exact number of problems that each distinct notation caused in a run, and the notations
// that caused the most: one correction in the catalogue clears all the problems of a notation.
//
// Memory grows with the number of distinct problem notations only. A catalogue may bring a
// hundred thousand of them, each seen once, so the notations stand in the order of their first
// problem in one array of entries, their bytes one after the other in one string, and a small
// open-addressing index of 8-byte slots (a part of the hash and the entry's number) finds them:
// a new notation costs no allocation of its own and no look at another notation's entry, and the
// index stays small enough for the cache. A problem of the same notation as the one before (the
// other problem components of its line, as a rule) is counted without hashing it again.
#ifndef UDCSPLIT_REPORT_NOTATION_TALLY_H_
#define UDCSPLIT_REPORT_NOTATION_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/problem_reason.h"
#include "base/text.h"

namespace udcsplit {

// The reasons a notation's problems had, one bit per ProblemReason (bit k for the value k).
using ReasonSet = uint8_t;
static_assert(kProblemReasons.size() < 8, "ReasonSet has one bit for every reason");

constexpr bool HasReason(ReasonSet reasons, ProblemReason reason) {
  return (reasons >> static_cast<unsigned>(reason) & 1) != 0;
}

struct NotationCount {
  std::string_view notation;  // valid as long as the tally is not changed
  int64_t problems = 0;
  ReasonSet reasons = 0;
};

class NotationTally {
 public:
  // Counts one problem of `notation` with `reason`.
  void Count(std::string_view notation, ProblemReason reason);

  // The number of distinct notations counted.
  size_t distinct() const { return entries_.size(); }

  // The `limit` notations with the most problems, the most first; notations with as many
  // problems stand in the order of their first problem in the input.
  std::vector<NotationCount> Top(size_t limit) const;

 private:
  // A notation counted: its hash, where its bytes are, its problems and their reasons. Its
  // place in the array is the rank of its first problem.
  struct Entry {
    uint64_t hash = 0;
    uint64_t at = 0;
    int64_t problems = 0;
    uint16_t length = 0;  // a notation is a text, of kMaxTextLength bytes at most
    ReasonSet reasons = 0;
  };
  static_assert(kMaxTextLength <= UINT16_MAX, "a notation's length fits an entry");
  // A slot of the index: empty (`entry` 0), or the high half of a notation's hash and the
  // number of its entry plus one.
  struct Slot {
    uint32_t tag = 0;
    uint32_t entry = 0;
  };
  static_assert(sizeof(Slot) == 8, "eight slots to a cache line");

  std::string_view NotationOf(const Entry& entry) const {
    return std::string_view(bytes_).substr(entry.at, entry.length);
  }
  // The entry of `notation`, made when there is none.
  Entry& Find(std::string_view notation);
  void Grow();

  std::vector<Entry> entries_;
  std::vector<Slot> index_;  // a power of two of them, at most three quarters in use
  std::string bytes_;        // every notation's bytes, one after the other
  size_t last_ = 0;          // the entry counted last, plus one; 0 when none
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_NOTATION_TALLY_H_

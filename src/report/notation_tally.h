// The exact number of problems that each distinct notation caused in a run, and the notations
// that caused the most: one correction in the catalogue clears all the problems of a notation.
//
// Memory grows with the number of distinct problem notations only. A problem of the same
// notation as the one before (the other problem components of the same line, as a rule) is
// counted without hashing the notation again.
#ifndef UDCSPLIT_REPORT_NOTATION_TALLY_H_
#define UDCSPLIT_REPORT_NOTATION_TALLY_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/problem_reason.h"

namespace udcsplit {

// The reasons a notation's problems had, one bit per ProblemReason (bit k for the value k).
using ReasonSet = uint8_t;
static_assert(kProblemReasons.size() < 8, "ReasonSet has one bit for every reason");

constexpr bool HasReason(ReasonSet reasons, ProblemReason reason) {
  return (reasons >> static_cast<unsigned>(reason) & 1) != 0;
}

struct NotationCount {
  std::string_view notation;  // valid as long as the tally
  int64_t problems = 0;
  ReasonSet reasons = 0;
};

class NotationTally {
 public:
  NotationTally() = default;
  // Moved with its entries, whose nodes stay where they are; never copied, since the notation
  // counted last is remembered by its node.
  NotationTally(NotationTally&& other) noexcept
      : entries_(std::move(other.entries_)), last_(std::exchange(other.last_, nullptr)) {}
  NotationTally& operator=(NotationTally&& other) noexcept {
    entries_ = std::move(other.entries_);
    last_ = std::exchange(other.last_, nullptr);
    return *this;
  }
  NotationTally(const NotationTally&) = delete;
  NotationTally& operator=(const NotationTally&) = delete;

  // Counts one problem of `notation` with `reason`.
  void Count(std::string_view notation, ProblemReason reason);

  // The number of distinct notations counted.
  size_t distinct() const { return entries_.size(); }

  // The `limit` notations with the most problems, the most first; notations with as many
  // problems stand in the order of their first problem in the input.
  std::vector<NotationCount> Top(size_t limit) const;

 private:
  struct Entry {
    int64_t problems = 0;
    int64_t order = 0;  // the rank of the notation's first problem
    ReasonSet reasons = 0;
  };
  // Looks strings up by their view, so that a known notation is found without a copy.
  struct ViewHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  using Map = std::unordered_map<std::string, Entry, ViewHash, std::equal_to<>>;

  Map entries_;
  // The entry counted last and its notation; the map's nodes never move.
  Map::value_type* last_ = nullptr;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_NOTATION_TALLY_H_

// Counting problems by notation, and the ranking of the notations.
#include "report/notation_tally.h"

#include <algorithm>

namespace udcsplit {

void NotationTally::Count(std::string_view notation, ProblemReason reason) {
  if (last_ == nullptr || last_->first != notation) {
    auto found = entries_.find(notation);
    if (found == entries_.end()) {
      const auto order = static_cast<int64_t>(entries_.size());
      found = entries_.emplace(std::string(notation), Entry{0, order, 0}).first;
    }
    last_ = &*found;
  }
  Entry& entry = last_->second;
  ++entry.problems;
  entry.reasons |= static_cast<ReasonSet>(1u << static_cast<unsigned>(reason));
}

std::vector<NotationCount> NotationTally::Top(size_t limit) const {
  std::vector<const Map::value_type*> all;
  all.reserve(entries_.size());
  for (const auto& entry : entries_) all.push_back(&entry);
  const auto before = [](const Map::value_type* a, const Map::value_type* b) {
    if (a->second.problems != b->second.problems) return a->second.problems > b->second.problems;
    return a->second.order < b->second.order;
  };
  const size_t shown = std::min(limit, all.size());
  std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(shown), all.end(),
                    before);
  std::vector<NotationCount> top;
  top.reserve(shown);
  for (size_t k = 0; k < shown; ++k) {
    top.push_back({all[k]->first, all[k]->second.problems, all[k]->second.reasons});
  }
  return top;
}

}  // namespace udcsplit

// The open-addressing table of problem notations, and the ranking of the notations.
#include "report/notation_tally.h"

#include <algorithm>
#include <functional>

namespace udcsplit {

void NotationTally::Count(std::string_view notation, ProblemReason reason) {
  notation = notation.substr(0, kMaxTextLength);
  Slot* slot = nullptr;
  if (last_ != 0 && NotationOf(slots_[last_ - 1]) == notation) {
    slot = &slots_[last_ - 1];
  } else {
    slot = &Find(notation);
    last_ = static_cast<size_t>(slot - slots_.data()) + 1;
  }
  ++slot->problems;
  slot->reasons |= static_cast<ReasonSet>(1u << static_cast<unsigned>(reason));
}

NotationTally::Slot& NotationTally::Find(std::string_view notation) {
  if (4 * (distinct_ + 1) > 3 * slots_.size()) Grow();
  const uint64_t hash = std::hash<std::string_view>{}(notation);
  const size_t mask = slots_.size() - 1;
  for (size_t k = hash & mask;; k = (k + 1) & mask) {
    Slot& slot = slots_[k];
    if (slot.first == 0) {
      slot = {hash,
              0,
              bytes_.size(),
              static_cast<uint32_t>(++distinct_),
              static_cast<uint16_t>(notation.size()),
              0};
      bytes_.append(notation);
      return slot;
    }
    if (slot.hash == hash && NotationOf(slot) == notation) return slot;
  }
}

void NotationTally::Grow() {
  std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.first == 0) continue;
    size_t k = slot.hash & mask;
    while (slots_[k].first != 0) k = (k + 1) & mask;
    slots_[k] = slot;
  }
  last_ = 0;
}

std::vector<NotationCount> NotationTally::Top(size_t limit) const {
  std::vector<const Slot*> ranked;
  ranked.reserve(distinct_);
  for (const Slot& slot : slots_) {
    if (slot.first != 0) ranked.push_back(&slot);
  }
  const auto before = [](const Slot* a, const Slot* b) {
    if (a->problems != b->problems) return a->problems > b->problems;
    return a->first < b->first;
  };
  const size_t shown = std::min(limit, ranked.size());
  std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown),
                    ranked.end(), before);
  std::vector<NotationCount> top;
  top.reserve(shown);
  for (size_t k = 0; k < shown; ++k) {
    top.push_back({NotationOf(*ranked[k]), ranked[k]->problems, ranked[k]->reasons});
  }
  return top;
}

}  // namespace udcsplit

// The index of problem notations, and the ranking of the notations.
#include "report/notation_tally.h"

#include <algorithm>
#include <functional>

namespace udcsplit {

void NotationTally::Count(std::string_view notation, ProblemReason reason) {
  notation = notation.substr(0, kMaxTextLength);
  Entry* entry = nullptr;
  if (last_ != 0 && NotationOf(entries_[last_ - 1]) == notation) {
    entry = &entries_[last_ - 1];
  } else {
    entry = &Find(notation);
    last_ = static_cast<size_t>(entry - entries_.data()) + 1;
  }
  ++entry->problems;
  entry->reasons |= static_cast<ReasonSet>(1u << static_cast<unsigned>(reason));
}

NotationTally::Entry& NotationTally::Find(std::string_view notation) {
  if (4 * (entries_.size() + 1) > 3 * index_.size()) Grow();
  const uint64_t hash = std::hash<std::string_view>{}(notation);
  const auto tag = static_cast<uint32_t>(hash >> 32);
  const size_t mask = index_.size() - 1;
  for (size_t k = hash & mask;; k = (k + 1) & mask) {
    Slot& slot = index_[k];
    if (slot.entry == 0) {
      entries_.push_back({hash, bytes_.size(), 0, static_cast<uint16_t>(notation.size()), 0});
      bytes_.append(notation);
      slot = {tag, static_cast<uint32_t>(entries_.size())};
      return entries_.back();
    }
    if (slot.tag != tag) continue;
    Entry& entry = entries_[slot.entry - 1];
    if (entry.hash == hash && NotationOf(entry) == notation) return entry;
  }
}

void NotationTally::Grow() {
  index_.assign(std::max<size_t>(64, 2 * index_.size()), Slot{});
  const size_t mask = index_.size() - 1;
  for (size_t e = 0; e < entries_.size(); ++e) {
    const uint64_t hash = entries_[e].hash;
    size_t k = hash & mask;
    while (index_[k].entry != 0) k = (k + 1) & mask;
    index_[k] = {static_cast<uint32_t>(hash >> 32), static_cast<uint32_t>(e + 1)};
  }
}

std::vector<NotationCount> NotationTally::Top(size_t limit) const {
  // The entries stand in the order of their first problem: among equal counts, the earlier.
  const auto before = [](const Entry* a, const Entry* b) {
    if (a->problems != b->problems) return a->problems > b->problems;
    return a < b;
  };
  std::vector<const Entry*> ranked;
  if (limit > 64) {
    ranked.reserve(entries_.size());
    for (const Entry& entry : entries_) ranked.push_back(&entry);
    const size_t shown = std::min(limit, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(shown),
                      ranked.end(), before);
    ranked.resize(shown);
  } else {
    // The best so far, in order, in one pass: most entries, of one problem, are refused at a
    // look at the last of them, with no sort of a hundred thousand.
    ranked.reserve(limit + 1);
    for (const Entry& entry : entries_) {
      if (ranked.size() == limit && (limit == 0 || !before(&entry, ranked.back()))) continue;
      ranked.insert(std::upper_bound(ranked.begin(), ranked.end(), &entry, before), &entry);
      if (ranked.size() > limit) ranked.pop_back();
    }
  }
  const size_t shown = ranked.size();
  std::vector<NotationCount> top;
  top.reserve(shown);
  for (size_t k = 0; k < shown; ++k) {
    top.push_back({NotationOf(*ranked[k]), ranked[k]->problems, ranked[k]->reasons});
  }
  return top;
}

}  // namespace udcsplit

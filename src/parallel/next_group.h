// What the writer thread of a run on several cores writes next, from where the oldest batches
// not written yet stand: a pure rule, kept apart from the threads that act on it.
#ifndef UDCSPLIT_PARALLEL_NEXT_GROUP_H_
#define UDCSPLIT_PARALLEL_NEXT_GROUP_H_

#include <cstddef>
#include <span>

namespace udcsplit {

// An unwritten batch as the writer sees it.
struct UnwrittenBatch {
  bool analysed = false;
  bool overflowing = false;  // holds overflow segments that are not written yet
  bool failed = false;       // analysed, and ended in an error
};

// The writer's next write: nothing yet, the overflow so far of the oldest batch while it is still
// being analysed, or a group of whole batches from the oldest on.
struct NextGroup {
  size_t batches = 0;
  bool overflow = false;

  bool ready() const { return overflow || batches > 0; }
};

// The next write for the unwritten batches `oldestFirst`, in input order: while the oldest is
// being analysed, its overflow when it has any; else the batches analysed in a row from the
// oldest on, at most `most` of them and up to the first that failed, written together as the
// system takes fewer, larger writes for less. Nothing after a failed batch may reach a file.
NextGroup NextGroupOf(std::span<const UnwrittenBatch> oldestFirst, size_t most);

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_NEXT_GROUP_H_

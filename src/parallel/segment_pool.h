// The bounded pool of overflow segments of a run on several cores: the analysis threads take
// segments from it for what outgrows their batches' buffers, and the writer thread gives them
// back once it has written them, so memory does not grow with a batch's output.
//
// A few segments are kept for the oldest unwritten batch. That batch's segments are always
// written and given back, so with one kept for it it always goes on, whatever the later batches
// hold: the pool cannot deadlock.
#ifndef UDCSPLIT_PARALLEL_SEGMENT_POOL_H_
#define UDCSPLIT_PARALLEL_SEGMENT_POOL_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "parallel/overflow.h"

namespace udcsplit {

class SegmentPool {
 public:
  // How many segments only the oldest unwritten batch may take.
  static constexpr size_t kReserved = 1;

  // `shared` segments that any batch may take, and kReserved more.
  explicit SegmentPool(size_t shared);
  SegmentPool(const SegmentPool&) = delete;
  SegmentPool& operator=(const SegmentPool&) = delete;

  // A free segment for batch `sequence`, taken from the pool: waits as long as the pool has none
  // that batch may take. nullptr once the pool is stopped.
  Segment* Take(uint64_t sequence);
  // Takes back every segment of `written` (which it empties), and notes that every batch up to
  // sequence `writtenThrough` is written: the one after it is the oldest from now on.
  void GiveBack(std::vector<std::vector<Segment*>>& written, uint64_t writtenThrough);
  // From now on Take returns nullptr, at once and to the threads waiting in it.
  void Stop();

 private:
  std::vector<std::unique_ptr<Segment>> segments_;

  std::mutex mutex_;
  std::condition_variable changed_;  // a segment given back, the oldest batch written, or stopped
  std::vector<Segment*> free_;
  uint64_t writtenThrough_ = 0;
  bool stopped_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_SEGMENT_POOL_H_

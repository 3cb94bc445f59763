// The overflow segments of a run on several cores, and the one rule that keeps them from
// deadlocking.
#include "parallel/segment_pool.h"

namespace udcsplit {

SegmentPool::SegmentPool(size_t shared) {
  for (size_t k = 0; k < shared + kReserved; ++k) {
    segments_.push_back(std::make_unique<Segment>());
    free_.push_back(segments_.back().get());
  }
}

Segment* SegmentPool::Take(uint64_t sequence) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    const bool oldest = writtenThrough_ + 1 == sequence;
    return stopped_ || free_.size() > (oldest ? 0 : kReserved);
  });
  if (stopped_) return nullptr;
  Segment* segment = free_.back();
  free_.pop_back();
  return segment;
}

void SegmentPool::GiveBack(std::vector<std::vector<Segment*>>& written, uint64_t writtenThrough) {
  {
    std::lock_guard lock(mutex_);
    for (std::vector<Segment*>& segments : written) {
      free_.insert(free_.end(), segments.begin(), segments.end());
      segments.clear();
    }
    writtenThrough_ = writtenThrough;
  }
  changed_.notify_all();
}

void SegmentPool::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

}  // namespace udcsplit

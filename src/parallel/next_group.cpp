// The writer's choice of what to write next.
#include "parallel/next_group.h"

namespace udcsplit {

NextGroup NextGroupOf(std::span<const UnwrittenBatch> oldestFirst, size_t most) {
  NextGroup next;
  if (oldestFirst.empty()) return next;
  if (!oldestFirst.front().analysed) {
    next.overflow = oldestFirst.front().overflowing;
    return next;
  }
  for (const UnwrittenBatch& batch : oldestFirst) {
    if (!batch.analysed || next.batches == most) break;
    ++next.batches;
    if (batch.failed) break;
  }
  return next;
}

}  // namespace udcsplit

// The overflow segments' pool: a batch that is not the oldest never takes the last segment, the
// oldest always can, and a stop frees every thread that waits in it.
#include "parallel/segment_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace udcsplit {
namespace {

// Takes every segment that batch `sequence` may take without waiting: the pool holds `shared`
// of them for any batch.
std::vector<Segment*> TakeShared(SegmentPool& pool, uint64_t sequence, size_t shared) {
  std::vector<Segment*> taken;
  for (size_t k = 0; k < shared; ++k) taken.push_back(pool.Take(sequence));
  return taken;
}

TEST(SegmentPool, TheOldestBatchTakesTheSegmentsKeptForItWhenTheOthersHaveTheRest) {
  SegmentPool pool(3);
  std::vector<Segment*> taken = TakeShared(pool, 2, 3);
  // Batch 1 is the oldest until it is written: it gets the one kept, though batch 2 holds the rest.
  for (size_t k = 0; k < SegmentPool::kReserved; ++k) taken.push_back(pool.Take(1));
  const std::set<Segment*> distinct(taken.begin(), taken.end());
  EXPECT_EQ(distinct.size(), 3 + SegmentPool::kReserved);
  EXPECT_EQ(distinct.count(nullptr), 0U);
}

TEST(SegmentPool, ALaterBatchWaitsUntilTheOldestIsWrittenOrSegmentsComeBack) {
  SegmentPool pool(2);
  std::vector<std::vector<Segment*>> written{TakeShared(pool, 3, 2)};
  // Batch 2 finds only the segment kept for batch 1, and waits.
  Segment* waited = nullptr;
  std::thread later([&] { waited = pool.Take(2); });
  // Batch 1 written: batch 2 is the oldest now, and the segments batch 3 wrote are back.
  pool.GiveBack(written, 1);
  later.join();
  EXPECT_NE(waited, nullptr);
  EXPECT_TRUE(written[0].empty());
  // Of the two left, batch 3 takes the one that is not kept for the oldest.
  EXPECT_NE(pool.Take(3), nullptr);
}

TEST(SegmentPool, AStopEndsEveryWaitWithNoSegment) {
  SegmentPool pool(1);
  const std::vector<Segment*> taken = TakeShared(pool, 2, 1);
  Segment* waited = taken.front();
  std::thread later([&] { waited = pool.Take(2); });
  pool.Stop();
  later.join();
  EXPECT_EQ(waited, nullptr);
  EXPECT_EQ(pool.Take(1), nullptr);
}

}  // namespace
}  // namespace udcsplit

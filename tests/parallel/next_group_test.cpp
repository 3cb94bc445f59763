// The writer's choice of what to write next, over the ways the oldest batches can stand.
#include "parallel/next_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace udcsplit {
namespace {

// One letter a batch, oldest first: '.' being analysed, 'o' being analysed and overflowing,
// 'a' analysed, 'A' analysed with overflow, 'f' analysed and failed.
std::vector<UnwrittenBatch> Batches(const std::string& letters) {
  std::vector<UnwrittenBatch> batches;
  for (const char letter : letters) {
    batches.push_back({.analysed = letter == 'a' || letter == 'A' || letter == 'f',
                       .overflowing = letter == 'o' || letter == 'A',
                       .failed = letter == 'f'});
  }
  return batches;
}

TEST(NextGroup, WholeBatchesFromTheOldestOnOrTheOldestsOverflow) {
  struct Case {
    const char* batches;
    size_t most;
    size_t group;
    bool overflow;
  };
  const Case cases[] = {
      {"", 4, 0, false},        // nothing unwritten
      {".", 4, 0, false},       // the oldest is being analysed and has nothing to write yet
      {".aaa", 4, 0, false},    // later batches wait for the oldest, done or not
      {"o", 4, 0, true},        // what the oldest has overflowed goes while it is analysed
      {"oaa", 4, 0, true},      // and only that
      {".o", 4, 0, false},      // a later batch's overflow waits for its turn
      {"a", 4, 1, false},       // one analysed batch
      {"A", 4, 1, false},       // its overflow goes with it
      {"aa.a", 4, 2, false},    // the analysed ones in a row, up to one being analysed
      {"aaoa", 4, 2, false},    // or overflowing
      {"aaaaaa", 4, 4, false},  // at most as many as one write takes
      {"aaaaaa", 1, 1, false},
      {"afaa", 4, 2, false},  // up to the first that failed, that one included
      {"faa", 4, 1, false},
      {"aaaaf", 4, 4, false},  // a failure past the most is for the next write
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.batches) + " at most " + std::to_string(c.most));
    const std::vector<UnwrittenBatch> batches = Batches(c.batches);
    const NextGroup next = NextGroupOf(batches, c.most);
    EXPECT_EQ(next.batches, c.group);
    EXPECT_EQ(next.overflow, c.overflow);
    EXPECT_EQ(next.ready(), c.group > 0 || c.overflow);
  }
}

}  // namespace
}  // namespace udcsplit

// Filling a streamed array with cached and streamed stores alike.
#include "output/streamed_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace udcsplit {
namespace {

struct alignas(16) Value {
  int64_t number;
  uint32_t parts[6];
};

Value ValueOf(int64_t k) {
  const auto part = static_cast<uint32_t>(k);
  return {k, {part, part + 1, part + 2, part + 3, part + 4, part + 5}};
}

bool Same(const Value& a, const Value& b) {
  if (a.number != b.number) return false;
  for (size_t k = 0; k < 6; ++k) {
    if (a.parts[k] != b.parts[k]) return false;
  }
  return true;
}

// Past several growths, each value stays where it was put, however it was stored; a swap trades
// values and room, and a cleared array fills from its start again.
TEST(StreamedArray, KeepsEveryValueThroughGrowthAndSwap) {
  StreamedArray<Value> array;
  for (int64_t k = 0; k < 300; ++k) {
    if (k % 3 == 0) {
      array.Append(ValueOf(k));
    } else {
      array.AppendStreamed(ValueOf(k));
    }
  }
  FenceStreamedStores();
  ASSERT_EQ(array.size(), 300u);
  for (int64_t k = 0; k < 300; ++k) EXPECT_TRUE(Same(array[static_cast<size_t>(k)], ValueOf(k)));

  StreamedArray<Value> other;
  other.AppendStreamed(ValueOf(-1));
  array.swap(other);
  ASSERT_EQ(array.size(), 1u);
  EXPECT_TRUE(Same(array[0], ValueOf(-1)));
  ASSERT_EQ(other.size(), 300u);
  EXPECT_TRUE(Same(other[299], ValueOf(299)));

  other.clear();
  EXPECT_TRUE(other.empty());
  other.AppendStreamed(ValueOf(7));
  FenceStreamedStores();
  EXPECT_TRUE(Same(other[0], ValueOf(7)));
}

}  // namespace
}  // namespace udcsplit

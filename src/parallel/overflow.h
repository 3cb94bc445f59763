// Where a batch's output goes when it outgrows the batch's own buffers: segments taken from the
// run's bounded pool, each handed to the writer thread as it is filled.
#ifndef UDCSPLIT_PARALLEL_OVERFLOW_H_
#define UDCSPLIT_PARALLEL_OVERFLOW_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace udcsplit {

struct Segment {
  static constexpr size_t kCapacity = size_t{64} * 1024;

  Segment() : bytes(new char[kCapacity]) {}
  std::string_view view() const { return {bytes.get(), size}; }

  std::unique_ptr<char[]> bytes;
  size_t size = 0;
};

class OverflowQueue {
 public:
  virtual ~OverflowQueue() = default;
  // Hands `bytes`, the next output of batch `sequence` to its `output`-th stream, to the writer,
  // waiting for free segments as long as the pool has none for the batch. When the run stops
  // first, the bytes are dropped: nothing of the batch reaches a file then.
  virtual void Overflow(uint64_t sequence, size_t output, std::string_view bytes) = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_OVERFLOW_H_

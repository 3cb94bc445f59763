// An array that one thread fills and another reads later: the values can be written past the
// writing core's cache (non-temporal stores), where the processor has them. Such a value costs
// the writer no fetch of the cache line it lands in, which a cached store does when the line was
// last read by another core or has left the cache, as the lines of a buffer reused in turns by
// two threads always have.
//
// Streamed stores are not ordered with the stores after them: the writer calls
// FenceStreamedStores() before it hands the array over.
#ifndef UDCSPLIT_OUTPUT_STREAMED_ARRAY_H_
#define UDCSPLIT_OUTPUT_STREAMED_ARRAY_H_

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#define UDCSPLIT_STREAMED_STORES 1
#endif

namespace udcsplit {

// Orders the streamed stores made before it before every store after it.
inline void FenceStreamedStores() {
#ifdef UDCSPLIT_STREAMED_STORES
  _mm_sfence();
#else
  std::atomic_thread_fence(std::memory_order_release);
#endif
}

template <typename T>
class StreamedArray {
  static_assert(std::is_trivially_copyable_v<T>, "values are copied as bytes");
  static_assert(sizeof(T) % 16 == 0 && alignof(T) >= 16, "a value is whole 16-byte blocks");

 public:
  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  const T& operator[](size_t k) const { return data_[k]; }

  // Appends `value` with cached stores.
  void Append(const T& value) {
    if (size_ == capacity_) Grow();
    data_[size_++] = value;
  }
  // Appends `value` with streamed stores.
  void AppendStreamed(const T& value) {
    if (size_ == capacity_) Grow();
    T* const to = &data_[size_++];
#ifdef UDCSPLIT_STREAMED_STORES
    const auto* from = reinterpret_cast<const __m128i*>(&value);
    auto* blocks = reinterpret_cast<__m128i*>(to);
    for (size_t k = 0; k < sizeof(T) / 16; ++k) {
      _mm_stream_si128(blocks + k, _mm_loadu_si128(from + k));
    }
#else
    *to = value;
#endif
  }

  void swap(StreamedArray& other) noexcept {
    data_.swap(other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

 private:
  void Grow() {
    const size_t capacity = std::max<size_t>(64, 2 * capacity_);
    std::unique_ptr<T[]> data = std::make_unique_for_overwrite<T[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_ * sizeof(T));
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<T[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_STREAMED_ARRAY_H_

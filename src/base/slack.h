// Copying short texts a fixed 32 bytes at a time.
//
// Most texts of a run are shorter than 32 bytes, and a copy that tests their length mispredicts
// often, lengths changing from one line to the next. So the buffers that texts live in have
// kSlack bytes more after their end (SlackBuffer), and a view into one (SlackView) promises that
// kSlack more bytes can be read after it: a copy from such a view into such a buffer moves 32
// bytes at once whatever the length, and what lands past the end is garbage for the next bytes
// to overwrite.
#ifndef UDCSPLIT_BASE_SLACK_H_
#define UDCSPLIT_BASE_SLACK_H_

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace udcsplit {

// Copies `n` bytes. Most texts of the run are a few bytes long, where a call to memcpy costs
// more than the copy: up to 32 bytes are moved by two fixed-size, possibly overlapping copies
// that the compiler turns into plain loads and stores.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n <= 16) {
    if (n >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + n - 8, from + n - 8, 8);
    } else if (n >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + n - 4, from + n - 4, 4);
    } else if (n >= 2) {
      std::memcpy(to, from, 2);
      std::memcpy(to + n - 2, from + n - 2, 2);
    } else if (n == 1) {
      *to = *from;
    }
  } else if (n <= 32) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else {
    std::memcpy(to, from, n);
  }
}

inline constexpr size_t kSlack = 32;

// Storage for `capacity` bytes with kSlack more after them, all zeroed, so that the slack and
// the room not yet used never hold unset bytes. Every buffer that texts are copied into or out
// of with slack is one of these.
//
// The bytes come from calloc: a large buffer is then zeroed by the system a page at a time as
// the thread that uses it first writes there, so that making the buffers of a run on several
// threads costs the thread that makes them nothing.
class SlackBuffer {
 public:
  SlackBuffer() = default;
  explicit SlackBuffer(size_t capacity)
      : bytes_(static_cast<char*>(std::calloc(capacity + kSlack, 1))), capacity_(capacity) {
    if (bytes_ == nullptr) throw std::bad_alloc();
  }

  char* data() const { return bytes_.get(); }
  size_t capacity() const { return capacity_; }
  char& operator[](size_t i) const { return bytes_.get()[i]; }

 private:
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<char, Free> bytes_;
  size_t capacity_ = 0;
};

// Copies `n` bytes; kSlack bytes may be read after `from + n` and written after `to + n`, and
// what lands after `to + n` is garbage for the next bytes to overwrite.
inline void CopyWithSlack(char* to, const char* from, size_t n) {
  if (n <= kSlack) [[likely]] {
    std::memcpy(to, from, kSlack);
  } else {
    std::memcpy(to, from, n);
  }
}

// A view of bytes after which kSlack more bytes can be read: bytes in a SlackBuffer. The views cut
// from one keep the promise.
class SlackView : public std::string_view {
 public:
  // `data` to `data + size` lie in a buffer with kSlack readable bytes after them.
  static SlackView Over(const char* data, size_t size) { return SlackView(data, size); }

  SlackView First(size_t count) const { return {data(), std::min(count, size())}; }
  SlackView Last(size_t count) const {
    const size_t n = std::min(count, size());
    return {data() + size() - n, n};
  }

 private:
  SlackView(const char* data, size_t size) : std::string_view(data, size) {}
};

// Copies one part of a join or of an output line to `at`, which has kSlack writable bytes after
// the part, and returns where the part ends.
inline char* Put(char* at, std::string_view part) {
  CopyBytes(at, part.data(), part.size());
  return at + part.size();
}
inline char* Put(char* at, SlackView part) {
  CopyWithSlack(at, part.data(), part.size());
  return at + part.size();
}

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_SLACK_H_

// The text rules that every step follows when it cuts and joins texts.
//
// Texts are byte strings of up to 32767 bytes; positions are 1-based. The first (last) n
// characters of a text shorter than n are the whole text; the character at a position past the
// end is the empty text (CharAt gives kNoChar). A negative count, or a position below 1, is
// run-time error 5; a join whose result would pass 32767 bytes is run-time error 15. Texts
// compare byte by byte as unsigned values, a proper prefix being the smaller, which is exactly
// how std::string_view compares.
//
// The working fields of a run are Text: storage of their own that only grows, so that once the
// run is under way, cutting, joining and copying never allocate. Cutting from the front moves a
// start offset instead of the bytes; putting text back in front uses the room that left.
//
// Every Text's storage has kSlack bytes more than it can hold, so that bytes in it, and the
// views cut from them (SlackView), can be copied a fixed 32 bytes at a time: most texts of a
// run are shorter, and a copy that tests their length mispredicts often, lengths changing from
// one line to the next. The destination of such a copy needs the same slack after it.
#ifndef UDCSPLIT_BASE_TEXT_H_
#define UDCSPLIT_BASE_TEXT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "base/run_error.h"

namespace udcsplit {

inline constexpr int64_t kMaxTextLength = 32767;
// What CharAt gives past the end of a text.
inline constexpr int kNoChar = -1;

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

// Copies `n` bytes; kSlack bytes may be read after `from + n` and written after `to + n`, and
// what lands after `to + n` is garbage for the next bytes to overwrite.
inline void CopyWithSlack(char* to, const char* from, size_t n) {
  if (n <= kSlack) [[likely]] {
    std::memcpy(to, from, kSlack);
  } else {
    std::memcpy(to, from, n);
  }
}

// A view of bytes after which kSlack more bytes can be read: bytes of a Text, or of another
// buffer made with that slack. The views cut from one keep the promise.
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

class Text {
 public:
  // Even an empty text has storage, so that its bytes and their slack can always be read.
  Text() { Grow(0); }
  Text(std::string_view text) : Text() { assign(text); }  // NOLINT(google-explicit-constructor)
  Text(const char* text) : Text() { assign(text); }       // NOLINT(google-explicit-constructor)
  Text(const Text& other) : Text() { assign(other); }
  Text& operator=(const Text& other) {
    if (this != &other) assign(other);
    return *this;
  }
  Text& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  Text& operator=(const char* text) {
    assign(text);
    return *this;
  }

  operator SlackView() const { return view(); }  // NOLINT(google-explicit-constructor)
  SlackView view() const { return SlackView::Over(begin_, size_); }

  const char* data() const { return begin_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  char operator[](size_t i) const { return begin_[i]; }
  char back() const { return begin_[size_ - 1]; }

  void clear() {
    begin_ = storage_.get();
    size_ = 0;
  }
  void pop_back() { --size_; }

  // The text becomes `text`, which may lie in this one.
  void assign(std::string_view text) { AssignCopying(text, CopyBytes); }
  void assign(SlackView text) { AssignCopying(text, CopyWithSlack); }

  // Makes the text `size` bytes long and returns where its bytes go, with kSlack writable bytes
  // after them; what they were is lost.
  char* Overwrite(size_t size) {
    Reserve(size);
    begin_ = storage_.get();
    size_ = size;
    return begin_;
  }

  // Appends `count` bytes from `from`, which must not lie in this text.
  void Append(const char* from, size_t count) {
    if (Start() + size_ + count > capacity_) Grow(size_ + count);
    CopyBytes(begin_ + size_, from, count);
    size_ += count;
  }
  void Append(SlackView from) {
    if (Start() + size_ + from.size() > capacity_) Grow(size_ + from.size());
    CopyWithSlack(begin_ + size_, from.data(), from.size());
    size_ += from.size();
  }

  // Removes the first `count` bytes (all of them when there are fewer).
  void DropFront(size_t count) {
    count = std::min(count, size_);
    begin_ += count;
    size_ -= count;
  }

  // Puts `front`, which must not lie in this text, in front of it.
  void Prepend(std::string_view front) {
    if (front.size() > Start()) {
      if (size_ + front.size() > capacity_) Grow(size_ + front.size());
      std::memmove(storage_.get() + front.size(), begin_, size_);
      begin_ = storage_.get() + front.size();
    }
    begin_ -= front.size();
    size_ += front.size();
    CopyBytes(begin_, front.data(), front.size());
  }

  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
  // A text prints as its bytes (on any stream that prints a std::string_view).
  template <typename Stream>
  friend Stream& operator<<(Stream& out, const Text& text) {
    out << text.view();
    return out;
  }

 private:
  // `copy` moves the bytes when they come from elsewhere; from this text they move exactly.
  template <typename Copy>
  void AssignCopying(std::string_view text, Copy copy) {
    if (Holds(text.data())) {
      std::memmove(storage_.get(), text.data(), text.size());
    } else {
      Reserve(text.size());
      copy(storage_.get(), text.data(), text.size());
    }
    begin_ = storage_.get();
    size_ = text.size();
  }

  // How many bytes of the storage lie before the text.
  size_t Start() const { return static_cast<size_t>(begin_ - storage_.get()); }
  bool Holds(const char* p) const {
    // One unsigned comparison: an address below the storage wraps around to a large distance.
    return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(storage_.get()) < capacity_;
  }
  // Room for `size` bytes from the start of the storage; the bytes held may be lost.
  void Reserve(size_t size) {
    if (size > capacity_) Grow(size);
  }
  // Room for `size` bytes from the start of the storage, keeping the bytes held (moved there).
  void Grow(size_t size) {
    size_t capacity = std::max<size_t>(capacity_, 32);
    while (capacity < size) capacity *= 2;
    // Zeroed, so that the slack and the room not yet used never hold unset bytes.
    std::unique_ptr<char[]> storage(new char[capacity + kSlack]());
    if (size_ > 0) std::memcpy(storage.get(), begin_, size_);
    storage_ = std::move(storage);
    capacity_ = capacity;
    begin_ = storage_.get();
  }

  std::unique_ptr<char[]> storage_;
  size_t capacity_ = 0;
  char* begin_ = nullptr;
  size_t size_ = 0;
};

inline int64_t Length(std::string_view text) { return static_cast<int64_t>(text.size()); }

inline void RequireCount(int64_t count) {
  if (count < 0) throw RunError(kErrorBadCount);
}

// The first `count` characters of `text`.
inline std::string_view Left(std::string_view text, int64_t count) {
  RequireCount(count);
  return text.substr(0, static_cast<size_t>(count));
}
inline SlackView Left(SlackView text, int64_t count) {
  RequireCount(count);
  return text.First(static_cast<size_t>(count));
}

// The last `count` characters of `text`.
inline std::string_view Right(std::string_view text, int64_t count) {
  RequireCount(count);
  if (count >= Length(text)) return text;
  return text.substr(text.size() - static_cast<size_t>(count));
}
inline SlackView Right(SlackView text, int64_t count) {
  RequireCount(count);
  return text.Last(static_cast<size_t>(count));
}

// `text` without its first `count` characters (empty when it has fewer).
inline std::string_view DropLeft(std::string_view text, int64_t count) {
  RequireCount(count);
  if (count >= Length(text)) return {};
  return text.substr(static_cast<size_t>(count));
}
inline SlackView DropLeft(SlackView text, int64_t count) {
  RequireCount(count);
  return text.Last(count >= Length(text) ? 0 : text.size() - static_cast<size_t>(count));
}

// Makes `text` its last `count` characters, in place.
inline void KeepRight(Text& text, int64_t count) {
  RequireCount(count);
  if (count < Length(text)) text.DropFront(text.size() - static_cast<size_t>(count));
}

// The byte at 1-based `pos` as 0..255, or kNoChar past the end.
inline int CharAt(std::string_view text, int64_t pos) {
  if (pos < 1) throw RunError(kErrorBadCount);
  if (pos > Length(text)) return kNoChar;
  return static_cast<unsigned char>(text[static_cast<size_t>(pos - 1)]);
}

// The literals tested are a few bytes long: a plain loop, where a comparison would call memcmp.
inline bool StartsWith(std::string_view text, std::string_view literal) {
  if (text.size() < literal.size()) return false;
  for (size_t i = 0; i < literal.size(); ++i) {
    if (text[i] != literal[i]) return false;
  }
  return true;
}

// out = text.
inline void Assign(Text& out, std::string_view text) { out.assign(text); }
inline void Assign(Text& out, SlackView text) { out.assign(text); }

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

// out = the parts one after the other. `out` must not be one of them.
template <typename... Parts>
void Join(Text& out, const Parts&... parts) {
  const size_t length = (std::string_view(parts).size() + ...);
  if (length > static_cast<size_t>(kMaxTextLength)) throw RunError(kErrorTextTooLong);
  char* at = out.Overwrite(length);
  ((at = Put(at, parts)), ...);
}

// text = front + text.
inline void Prepend(Text& text, std::string_view front) {
  if (Length(front) + Length(text) > kMaxTextLength) throw RunError(kErrorTextTooLong);
  text.Prepend(front);
}

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_TEXT_H_

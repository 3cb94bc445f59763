// Text: the working fields of a run.
//
// Texts are byte strings of up to kMaxTextLength bytes. A Text has storage of its own that only
// grows, so that once the run is under way, cutting, joining and copying never allocate.
// Cutting from the front moves a start offset instead of the bytes; putting text back in front
// uses the room that left. Its storage is a SlackBuffer, so its bytes, and the views cut from
// them, are copied with slack.
#ifndef UDCSPLIT_BASE_TEXT_H_
#define UDCSPLIT_BASE_TEXT_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/slack.h"

namespace udcsplit {

// The longest text the program holds, input lines included.
inline constexpr int64_t kMaxTextLength = 32767;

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
    begin_ = storage_.data();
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
    begin_ = storage_.data();
    size_ = size;
    return begin_;
  }

  // Appends `from`, which must not lie in this text.
  void Append(SlackView from) {
    if (Start() + size_ + from.size() > storage_.capacity()) Grow(size_ + from.size());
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
      if (size_ + front.size() > storage_.capacity()) Grow(size_ + front.size());
      std::memmove(storage_.data() + front.size(), begin_, size_);
      begin_ = storage_.data() + front.size();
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
      std::memmove(storage_.data(), text.data(), text.size());
    } else {
      Reserve(text.size());
      copy(storage_.data(), text.data(), text.size());
    }
    begin_ = storage_.data();
    size_ = text.size();
  }

  // How many bytes of the storage lie before the text.
  size_t Start() const { return static_cast<size_t>(begin_ - storage_.data()); }
  bool Holds(const char* p) const {
    // One unsigned comparison: an address below the storage wraps around to a large distance.
    return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(storage_.data()) <
           storage_.capacity();
  }
  // Room for `size` bytes from the start of the storage; the bytes held may be lost.
  void Reserve(size_t size) {
    if (size > storage_.capacity()) Grow(size);
  }
  // Room for `size` bytes from the start of the storage, keeping the bytes held (moved there).
  void Grow(size_t size) {
    size_t capacity = std::max<size_t>(storage_.capacity(), 32);
    while (capacity < size) capacity *= 2;
    SlackBuffer storage(capacity);
    if (size_ > 0) std::memcpy(storage.data(), begin_, size_);
    storage_ = std::move(storage);
    begin_ = storage_.data();
  }

  SlackBuffer storage_;
  char* begin_ = nullptr;
  size_t size_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_TEXT_H_

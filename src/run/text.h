// The text rules that every step follows when it cuts and joins texts.
//
// Texts are byte strings of up to 32767 bytes; positions are 1-based. The first (last) n
// characters of a text shorter than n are the whole text; the character at a position past the
// end is the empty text (CharAt gives kNoChar). A negative count, or a position below 1, is
// run-time error 5; a join whose result would pass 32767 bytes is run-time error 15. Texts
// compare byte by byte as unsigned values, a proper prefix being the smaller, which is exactly
// how std::string_view compares.
#ifndef UDCSPLIT_RUN_TEXT_H_
#define UDCSPLIT_RUN_TEXT_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "run/run_error.h"

namespace udcsplit {

inline constexpr int64_t kMaxTextLength = 32767;
// What CharAt gives past the end of a text.
inline constexpr int kNoChar = -1;

inline int64_t Length(std::string_view text) { return static_cast<int64_t>(text.size()); }

inline void RequireCount(int64_t count) {
  if (count < 0) throw RunError(kErrorBadCount);
}

// The first `count` characters of `text`.
inline std::string_view Left(std::string_view text, int64_t count) {
  RequireCount(count);
  return text.substr(0, static_cast<size_t>(count));
}

// The last `count` characters of `text`.
inline std::string_view Right(std::string_view text, int64_t count) {
  RequireCount(count);
  if (count >= Length(text)) return text;
  return text.substr(text.size() - static_cast<size_t>(count));
}

// `text` without its first `count` characters (empty when it has fewer).
inline std::string_view DropLeft(std::string_view text, int64_t count) {
  RequireCount(count);
  if (count >= Length(text)) return {};
  return text.substr(static_cast<size_t>(count));
}

// Makes `text` its last `count` characters, in place.
inline void KeepRight(std::string& text, int64_t count) {
  RequireCount(count);
  if (count < Length(text)) text.erase(0, text.size() - static_cast<size_t>(count));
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

// Copies `n` bytes. Most texts of the run are a few bytes long, where a call to memcpy costs
// more than the copy: up to 16 bytes are moved by two fixed-size, possibly overlapping copies
// that the compiler turns into plain loads and stores.
inline void CopyBytes(char* to, const char* from, size_t n) {
  if (n >= 8 && n <= 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else if (n >= 2 && n < 4) {
    std::memcpy(to, from, 2);
    std::memcpy(to + n - 2, from + n - 2, 2);
  } else if (n == 1) {
    *to = *from;
  } else if (n > 16) {
    std::memcpy(to, from, n);
  }
}

// out = text. `text` must not lie in `out`.
inline void Assign(std::string& out, std::string_view text) {
  out.resize(text.size());
  CopyBytes(out.data(), text.data(), text.size());
}

// out = a + b + c. `out` must not be one of the parts.
inline void Join(std::string& out, std::string_view a, std::string_view b,
                 std::string_view c = {}) {
  if (Length(a) + Length(b) + Length(c) > kMaxTextLength) throw RunError(kErrorTextTooLong);
  out.resize(a.size() + b.size() + c.size());
  char* at = out.data();
  CopyBytes(at, a.data(), a.size());
  CopyBytes(at + a.size(), b.data(), b.size());
  CopyBytes(at + a.size() + b.size(), c.data(), c.size());
}

// text = front + text.
inline void Prepend(std::string& text, std::string_view front) {
  if (Length(front) + Length(text) > kMaxTextLength) throw RunError(kErrorTextTooLong);
  text.insert(0, front);
}

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_TEXT_H_

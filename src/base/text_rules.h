// The rules that every step follows when it cuts and joins texts.
//
// Positions are 1-based. The first (last) n characters of a text shorter than n are the whole
// text; the character at a position past the end is the empty text (CharAt gives kNoChar). A
// negative count, or a position below 1, is run-time error 5; a join whose result would pass
// kMaxTextLength bytes is run-time error 15. Texts compare byte by byte as unsigned values, a
// proper prefix being the smaller, which is exactly how std::string_view compares.
#ifndef UDCSPLIT_BASE_TEXT_RULES_H_
#define UDCSPLIT_BASE_TEXT_RULES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/run_error.h"
#include "base/slack.h"
#include "base/text.h"

namespace udcsplit {

// What CharAt gives past the end of a text.
inline constexpr int kNoChar = -1;

inline int64_t Length(std::string_view text) { return static_cast<int64_t>(text.size()); }

inline void RequireCount(int64_t count) {
  if (count < 0) throw RunError(kErrorBadCount);
}

// The first `count` characters of `text`.
inline SlackView Left(SlackView text, int64_t count) {
  RequireCount(count);
  return text.First(static_cast<size_t>(count));
}

// The last `count` characters of `text`.
inline SlackView Right(SlackView text, int64_t count) {
  RequireCount(count);
  return text.Last(static_cast<size_t>(count));
}

// `text` without its first `count` characters (empty when it has fewer).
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
inline void Assign(Text& out, SlackView text) { out.assign(text); }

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

#endif  // UDCSPLIT_BASE_TEXT_RULES_H_

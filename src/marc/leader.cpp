// The leader's bytes by position, then the directory's end that the base address points at.
#include "marc/leader.h"

#include <algorithm>

#include "marc/iso2709.h"

namespace udcsplit::marc {
namespace {

constexpr size_t kEntryLength = 12;

bool ByteAgrees(size_t at, char c, LeaderStrictness strictness) {
  if (at < 5) return strictness == LeaderStrictness::kRead || IsAsciiDigit(c);
  if (at >= 12 && at < 17) return IsAsciiDigit(c);
  if (at == 20) return c == '4';
  if (at == 21) return c == '5';
  return strictness != LeaderStrictness::kDetect || (c != '\r' && c != '\n');
}

}  // namespace

LeaderMatch MatchLeader(std::string_view bytes, LeaderStrictness strictness) {
  const size_t given = std::min(bytes.size(), kLeaderLength);
  // Only these places have a rule of their own; at every other one detection refuses a line end
  // alone, which a look for one does at once. Every record is asked two or three times.
  static constexpr size_t kRuled[] = {0, 1, 2, 3, 4, 12, 13, 14, 15, 16, 20, 21};
  for (const size_t at : kRuled) {
    if (at < given && !ByteAgrees(at, bytes[at], strictness)) return LeaderMatch::kNo;
  }
  if (strictness == LeaderStrictness::kDetect &&
      bytes.substr(0, given).find_first_of("\r\n") != std::string_view::npos) {
    return LeaderMatch::kNo;
  }
  if (given < kLeaderLength) return LeaderMatch::kCut;
  const auto base = static_cast<size_t>(DecimalNumber(bytes.substr(12, 5)));
  if (base < kLeaderLength + 1) return LeaderMatch::kNo;
  if (strictness == LeaderStrictness::kRead && (base - kLeaderLength - 1) % kEntryLength != 0) {
    return LeaderMatch::kNo;
  }
  if (bytes.size() < base) return LeaderMatch::kCut;
  return bytes[base - 1] == kFieldEnd ? LeaderMatch::kYes : LeaderMatch::kNo;
}

}  // namespace udcsplit::marc

// The one rule of what an ISO 2709 leader looks like, shared by the three places that ask: the
// detection of an input's format, the framing of a stream into records (where a record begins,
// after its predecessor or past junk), and the reading of one whole record. Each asks at its own
// strictness; a rule added here holds for all three, so that detection never refuses what the
// reader reads.
#ifndef UDCSPLIT_MARC_LEADER_H_
#define UDCSPLIT_MARC_LEADER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace udcsplit::marc {

inline constexpr size_t kLeaderLength = 24;

inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The value of `digits` when all of them are ASCII digits (and there is one at least), else -1.
// Inline: the reader of a record's directory takes three of them for every field.
inline int DecimalNumber(std::string_view digits) {
  if (digits.empty()) return -1;
  int value = 0;
  for (const char c : digits) {
    if (!IsAsciiDigit(c)) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Bytes that exports pad records with, before the first, between two and after the last.
inline bool IsFillerByte(char c) {
  return c == '\r' || c == '\n' || c == ' ' || c == '\t' || c == '\0' || c == '\x1a';
}

// Every strictness asks for the base address in five digits (bytes 12 to 16), at least 25, the
// entry map "45" (bytes 20 and 21), and a field terminator just before the base address, where
// the directory ends. The indicator and subfield code counts (bytes 10 and 11) are never asked:
// records with blanks there are read all the same.
enum class LeaderStrictness : uint8_t {
  // The leader of one whole record, before its directory is read: a directory of whole 12-byte
  // entries. The length (bytes 0 to 4) is not asked, as the reader takes the record's real one.
  kRead,
  // Where a record begins in a stream: the length in five digits, by which the record is cut.
  kFrame,
  // The first record of an input: as kFrame, and no line end among the leader's 24 bytes, so
  // that a text line shorter than a leader is known to be text at once.
  kDetect,
};

enum class LeaderMatch : uint8_t {
  kNo,
  kCut,  // every byte given agrees, but the leader or the directory's end lies past them
  kYes,
};

// Whether `bytes` begin with a leader, at `strictness`. `bytes` may stop anywhere: what lies
// past them is not held against the leader (kCut).
LeaderMatch MatchLeader(std::string_view bytes, LeaderStrictness strictness);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_LEADER_H_

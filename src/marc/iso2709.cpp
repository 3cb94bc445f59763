// Checking a record's leader and directory, and listing its fields.
#include "marc/iso2709.h"

namespace udcsplit::marc {
namespace {

bool IsTagByte(char c) {
  return IsAsciiDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

bool IsControlTag(std::string_view tag) {
  return tag.size() == 3 && tag[0] == '0' && tag[1] == '0';
}

RecordFault ReadLayout(std::string_view record, std::vector<Field>& fields) {
  fields.clear();
  if (record.size() < kLeaderLength + 2) return RecordFault::kTruncated;
  if (record.back() != kRecordEnd) return RecordFault::kNoTerminator;
  if (record.size() > kMaxRecordLength) return RecordFault::kTooLong;
  // The directory's entries must be tag, four digits of length and five of start: the only map
  // that the formats use.
  if (MatchLeader(record, LeaderStrictness::kRead) != LeaderMatch::kYes) {
    return RecordFault::kBadLeader;
  }
  const auto dataStart = static_cast<size_t>(DecimalNumber(record.substr(12, 5)));
  // The data run from the base address up to the record terminator.
  const std::string_view data = record.substr(dataStart, record.size() - 1 - dataStart);
  for (size_t entry = kLeaderLength; entry + 12 <= dataStart - 1; entry += 12) {
    const std::string_view tag = record.substr(entry, 3);
    const int length = DecimalNumber(record.substr(entry + 3, 4));
    const int start = DecimalNumber(record.substr(entry + 7, 5));
    if (!IsTagByte(tag[0]) || !IsTagByte(tag[1]) || !IsTagByte(tag[2]) || length < 1 || start < 0 ||
        static_cast<size_t>(start) + static_cast<size_t>(length) > data.size() ||
        data[static_cast<size_t>(start + length - 1)] != kFieldEnd) {
      return RecordFault::kBadDirectory;
    }
    fields.push_back(
        {tag, data.substr(static_cast<size_t>(start), static_cast<size_t>(length - 1))});
  }
  return RecordFault::kNone;
}

}  // namespace udcsplit::marc

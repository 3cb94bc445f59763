// The layout of one ISO 2709 record: the 24-byte leader, the directory of 12-byte entries, and the
// fields it points at, each ended by a field terminator (0x1E); the record ends with 0x1D.
//
// RecordLayout checks a whole record and lists its fields as views into its bytes. yaz reads a
// record into a tree that it only gives back as written text, which costs more than the whole
// analysis of a field; this reader of the directory lets the run take the two or three fields it
// needs straight from the bytes of a record that yaz has accepted.
#ifndef UDCSPLIT_MARC_ISO2709_H_
#define UDCSPLIT_MARC_ISO2709_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "marc/leader.h"
#include "marc/record_fault.h"

namespace udcsplit::marc {

inline constexpr char kRecordEnd = '\x1d';
inline constexpr char kFieldEnd = '\x1e';
inline constexpr char kSubfieldStart = '\x1f';
// The largest record the five digits of the leader's length can state, and the largest field the
// four digits of a directory entry can.
inline constexpr size_t kMaxRecordLength = 99999;
inline constexpr size_t kMaxFieldLength = 9999;
// The largest record written back: yaz writes no record of 99,998 or 99,999 bytes.
inline constexpr size_t kMaxWrittenRecordLength = 99997;
// The control number, whose value is a record's id.
inline constexpr std::string_view kControlNumberTag = "001";

struct Field {
  std::string_view tag;   // three bytes
  std::string_view data;  // without its field terminator
};

// A comment or processing instruction inside a MARCXML subfield's text, by where it stands: the
// subfield (the how-manieth of its field), and how many bytes of the subfield's text in UTF-8
// come before it. ISO 2709 has none.
struct InnerMarkup {
  size_t field = 0;     // its index among the record's fields
  size_t subfield = 0;  // from 0, in the field's order
  size_t offset = 0;
};

// True for the tags of control fields (001 to 009), which hold no indicators or subfields.
bool IsControlTag(std::string_view tag);

// The five digits of a leader's length, or -1 when they are not digits.
inline int LeaderLength(std::string_view record) {
  return record.size() < 5 ? -1 : DecimalNumber(record.substr(0, 5));
}

// Checks `record` (leader to record terminator, the length in its leader not trusted) and lists
// its fields in directory order in `fields`. Returns the fault that makes it unreadable, or
// RecordFault::kNone.
RecordFault ReadLayout(std::string_view record, std::vector<Field>& fields);

// Calls `visit(code, value)` for every subfield of a data field's `data` (after its two
// indicators), in order.
template <typename Visit>
void ForEachSubfield(std::string_view data, Visit visit) {
  size_t at = data.find(kSubfieldStart);
  while (at != std::string_view::npos && at + 1 < data.size()) {
    const size_t next = data.find(kSubfieldStart, at + 1);
    const size_t end = next == std::string_view::npos ? data.size() : next;
    visit(data[at + 1], data.substr(at + 2, end - at - 2));
    at = next;
  }
}

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_ISO2709_H_

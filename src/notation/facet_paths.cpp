// The levels of each part of a notation, as path-hierarchy values.
#include "notation/facet_paths.h"

#include <charconv>
#include <iterator>

namespace udcsplit {
namespace {

// U+2215 DIVISION SLASH: the slash of a range, and of a name, inside a segment.
constexpr std::string_view kSegmentSlash = "\xE2\x88\x95";

struct TableSigns {
  std::string_view head;
  std::string_view tail;
};

// The signs of each kind's table around its segments, in the order of PartKind.
constexpr TableSigns kTableSigns[] = {{"", ""}, {"(", ")"}, {"=", ""}, {"(=", ")"}, {"(", ")"}};
static_assert(std::size(kTableSigns) == kPartKindCount, "one row of signs per kind of part");

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// How far `a` and `b` agree from their start.
size_t CommonLength(std::string_view a, std::string_view b) {
  size_t length = 0;
  while (length < a.size() && length < b.size() && a[length] == b[length]) ++length;
  return length;
}

// `text` in a segment: a slash as U+2215, a control character as a blank (only a name can hold
// either).
void AppendInSegment(std::string_view text, std::string& out) {
  bool plain = true;
  for (const char c : text) {
    plain &= c != '/' && static_cast<unsigned char>(c) >= 0x20 && c != '\x7F';
  }
  if (plain) {
    out.append(text);
    return;
  }
  for (const char c : text) {
    if (c == '/') {
      out.append(kSegmentSlash);
    } else if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') {
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

void FacetPaths::clear() {
  for (TextList& list : lists_) list.clear();
}

void FacetPaths::Add(std::string_view notation, std::string* key) {
  reader_.Read(notation, *this, key);
}

void FacetPaths::AddLevel(TextList& list, std::string_view head, std::string_view number,
                          std::string_view tail, bool plain) {
  // The value of the level before is this one's but for its level and last segment: the level
  // is written over in place, the segment appended. The signs of a table are a byte or two, put
  // one by one, since a call to copy them cost more than they.
  if (level_ < 10) {
    value_[0] = static_cast<char>('0' + level_);
  } else {
    char digits[12];
    const auto length =
        static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, level_).ptr - digits);
    value_.replace(0, levelLength_, digits, length);
    levelLength_ = length;
  }
  for (const char c : head) value_.push_back(c);
  if (plain) {
    value_.append(number);
  } else {
    AppendInSegment(number, value_);
  }
  for (const char c : tail) value_.push_back(c);
  value_.push_back('/');
  list.AddUnique(value_);
  ++level_;
}

void FacetPaths::Part(const NotationPart& part) {
  TextList& list = lists_[static_cast<size_t>(part.kind)];
  const TableSigns signs = kTableSigns[static_cast<size_t>(part.kind)];
  const std::string_view number = part.number;
  value_.assign("0/");
  levelLength_ = 1;
  level_ = 0;
  const bool range = !part.rangeEnd.empty();
  const size_t common = range ? CommonLength(number, part.rangeEnd) : number.size();
  size_t digitsSeen = 0;
  for (size_t at = 0; at < number.size(); ++at) {
    if (!IsDigit(number[at])) continue;
    ++digitsSeen;
    if (part.kind == PartKind::kForm && digitsSeen == 1) continue;
    if (number[at] == '0' && at > 0 && number[at - 1] == '.') continue;  // the sign of .01/.09
    if (at + 1 > common) break;
    AddLevel(list, signs.head, number.substr(0, at + 1), signs.tail, true);
  }
  if (range) {
    whole_.assign(number);
    whole_.append(kSegmentSlash);
    whole_.append(part.rangeEnd);
    AddLevel(list, signs.head, whole_, signs.tail, true);
  } else if (!part.name.empty()) {
    whole_.assign(number);
    if (!number.empty()) whole_.push_back(' ');
    whole_.append(part.name);
    AddLevel(list, signs.head, whole_, signs.tail, false);
  } else if (level_ == 0 && !number.empty()) {
    AddLevel(list, signs.head, number, signs.tail, true);
  }
}

}  // namespace udcsplit

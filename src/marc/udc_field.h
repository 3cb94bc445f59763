// The notation a UDC field holds, the one rule that reading and writing back share: MARC 21 080
// gives its first $a followed by every $x, with nothing between them; UNIMARC 675 its first $a.
// Indicators and the other subfields ($b, $2, ...) are not part of the notation. And the rule by
// which a split of it may be written back: into parts that never join two of its subfields.
#ifndef UDCSPLIT_MARC_UDC_FIELD_H_
#define UDCSPLIT_MARC_UDC_FIELD_H_

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "marc/iso2709.h"

namespace udcsplit::marc {

// The fields that hold UDC: MARC 21's and UNIMARC's.
inline constexpr std::string_view kMarc21UdcTag = "080";
inline constexpr std::string_view kUnimarcUdcTag = "675";

// Whether `field` is one of its record's lines when `tag` is the record's UDC field: a data
// field of that tag with its two indicators at least. The one rule that both the reading of a
// record and the writing back of its splits follow.
inline bool IsUdcLine(const Field& field, std::string_view tag) {
  return field.tag == tag && field.data.size() >= 2;
}

// What a UDC field says of the UDC edition, as (name, value) pairs in the record's own terms:
// MARC 21 080 its first indicator ("ind1": "0" full, "1" abridged; a blank says nothing) and $2
// (the edition's identifier), UNIMARC 675 $v (the edition) and $z (its language). Values are the
// field's bytes.
template <typename Add>
void UdcEdition(std::string_view tag, std::string_view data, Add add) {
  if (data.size() < 2) return;
  if (tag == kMarc21UdcTag && data[0] != ' ') add("ind1", data.substr(0, 1));
  ForEachSubfield(data.substr(2), [&](char code, std::string_view value) {
    if (tag == kMarc21UdcTag && code == '2') add("2", value);
    if (tag == kUnimarcUdcTag && (code == 'v' || code == 'z')) {
      add(std::string_view(&code, 1), value);
    }
  });
}

// The notation of the field `tag` whose subfields (after the indicators) are `subfields`.
inline void UdcNotation(std::string_view tag, std::string_view subfields, std::string& notation) {
  notation.clear();
  bool haveA = false;
  ForEachSubfield(subfields, [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      notation.insert(0, value);
    } else if (code == 'x' && tag == kMarc21UdcTag) {
      notation += value;
    }
  });
}

// True when every boundary between the values of an 080 field's first $a and its $x subfields,
// in the order UdcNotation joins them, is also a boundary between `parts`: the components of its
// notation, in the field's own bytes. Written back as $a and $x, those parts then only divide
// what the cataloguer wrote, never join two subfields. REQUIRES: `parts` joined are the field's
// notation.
inline bool PartsRefineSubfields(std::string_view subfields,
                                 const std::vector<std::string>& parts) {
  std::vector<size_t> cuts;  // the parts' boundaries, ascending
  cuts.reserve(parts.size());
  size_t at = 0;
  for (const std::string& part : parts) cuts.push_back(at += part.size());
  size_t aLength = 0;
  bool haveA = false;
  std::vector<size_t> xLengths;
  ForEachSubfield(subfields, [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      aLength = value.size();
    } else if (code == 'x') {
      xLengths.push_back(value.size());
    }
  });
  size_t boundary = aLength;
  for (const size_t x : xLengths) {
    if (boundary > 0 && !std::binary_search(cuts.begin(), cuts.end(), boundary)) return false;
    boundary += x;
  }
  return true;
}

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_UDC_FIELD_H_

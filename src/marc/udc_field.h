// The notation a UDC field holds, the one rule that reading and writing back share: MARC 21 080
// gives its first $a followed by every $x, with nothing between them; UNIMARC 675 its first $a.
// Indicators and the other subfields ($b, $2, ...) are not part of the notation.
#ifndef UDCSPLIT_MARC_UDC_FIELD_H_
#define UDCSPLIT_MARC_UDC_FIELD_H_

#include <string>
#include <string_view>

#include "marc/iso2709.h"

namespace udcsplit::marc {

// The notation of the field `tag` whose subfields (after the indicators) are `subfields`.
inline void UdcNotation(std::string_view tag, std::string_view subfields, std::string& notation) {
  notation.clear();
  bool haveA = false;
  ForEachSubfield(subfields, [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      notation.insert(0, value);
    } else if (code == 'x' && tag == "080") {
      notation += value;
    }
  });
}

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_UDC_FIELD_H_

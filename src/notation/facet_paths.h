// The facet values of UDC notations in the form of the hierarchical facets of VuFind and Solr's
// path hierarchies, "LEVEL/seg0/.../segLEVEL/": every part of a notation (notation/
// notation_parts.h) gives one value for each of its levels, from 0 on, so that a record holds
// every parent of every value it holds. Includes only notation/.
//
// The levels of a number are its prefixes that end in a digit: 621.395 gives 6, 62, 621, 621.3,
// 621.39, 621.395; the digits of its special auxiliaries are levels too (821.162.3-1 after
// 821.162.3; (4-11) gives (4), (4-1), (4-11)), but not the 0 that begins a .01/.09 (621.039:
// 621, then 621.03). A place, language, ethnic grouping or form keeps the signs of its table in
// every segment: (4), (43), (439); =5, =51, =511; (=511), (=511.1); a form's levels begin at
// its second digit, (07) and (075), since (0) is the whole table. A name in a place's bracket is
// a last level of its own: (437.13 Jičín) after (437.13). A range gives the levels of what its
// first number and its end have in common, then one for the range, its slash the division slash
// U+2215, so that it is never read as a separator: 73/75 gives 0/7/ and 1/7/73∕75/, 971.1/.2
// gives 0/9/ ... 2/9/97/971/ and 3/9/97/971/971.1∕971.2/. A slash in a name is written as U+2215
// too; no segment holds a slash, and none is empty.
#ifndef UDCSPLIT_NOTATION_FACET_PATHS_H_
#define UDCSPLIT_NOTATION_FACET_PATHS_H_

#include <string>
#include <string_view>

#include "notation/notation_parts.h"
#include "notation/text_list.h"

namespace udcsplit {

// The facet values of one record, by the kind of their parts, each value once. Keeps its
// storage from one record to the next.
class FacetPaths : private PartSink {
 public:
  void clear();
  // Adds the values of every part of `notation`; sets `key`, when given, to its filing-order key
  // (notation/filing_key.h), from the same scan.
  void Add(std::string_view notation, std::string* key = nullptr);
  const TextList& of(PartKind kind) const { return lists_[static_cast<size_t>(kind)]; }

 private:
  void Part(const NotationPart& part) override;
  // `plain`: `number` holds no slash and no control character (it is no name).
  void AddLevel(TextList& list, std::string_view head, std::string_view number,
                std::string_view tail, bool plain);

  PartReader reader_;
  TextList lists_[kPartKindCount];
  std::string value_;       // "LEVEL/seg0/.../segLEVEL/" of the part's last level
  size_t levelLength_ = 1;  // how many digits its level takes
  std::string whole_;       // the last segment of a range or a name
  int level_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_FACET_PATHS_H_

// The numbers of a UDC notation by what they are: main-table numbers, places, languages, ethnic
// groupings, forms; the numbers a facet is cut from. Includes only notation/.
//
// A part is one number as it is meant, written in its plain form (digits and points, a comma as
// a point, the signs of its special auxiliaries): each number of a compound (+ : :: [..]) is a
// part of its own, inside a bracket too ((44+460) gives the places 44 and 460); a range is its
// first number with the end written out (971.1/.2: 971.1 to 971.2); an intercalated number goes
// on after the auxiliary (622(410).333: the place 410 and the main number 622.333), and digits
// after an auxiliary cited first are the main number ((73)339.5: 339.5). The special
// auxiliaries (-1/-9, .01/.09, ') belong to the number before them (821.162.3-1, (4-11),
// 811.161.2'373.21); the common dependent ones (.00, -0), *, A/Z and times end it, but a name in
// a bracket is the part's name ((437.13 Jičín): the place 437.13, named Jičín).
#ifndef UDCSPLIT_NOTATION_NOTATION_PARTS_H_
#define UDCSPLIT_NOTATION_NOTATION_PARTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "notation/notation_scan.h"

namespace udcsplit {

enum class PartKind : uint8_t { kMain, kPlace, kLanguage, kEthnic, kForm };
inline constexpr size_t kPartKindCount = 5;

struct NotationPart {
  PartKind kind = PartKind::kMain;
  std::string_view number;    // "621.395", "4-11", "02.053.2"; without the sign of its table
  std::string_view rangeEnd;  // the end of a range written out ("971.2"), else empty
  std::string_view name;      // the name in its bracket, as written, else empty
};

class PartSink {
 public:
  virtual ~PartSink() = default;
  // One part; its views are valid for the call only.
  virtual void Part(const NotationPart& part) = 0;
};

// Reads the parts of notations; keeps its buffers from one notation to the next.
class PartReader {
 public:
  // Hands `sink` every part of `notation`, in the order in which each one ends; sets `key`,
  // when given, to the notation's filing-order key (notation/filing_key.h), from the same scan.
  void Read(std::string_view notation, PartSink& sink, std::string* key = nullptr);

 private:
  struct Building {
    bool open = false;
    bool ended = false;  // nothing more is added, but the part stays open
    PartKind kind = PartKind::kMain;
    std::string number;
    std::string rangeEnd;
    std::string_view name;
  };

  void Take(const Element& element);
  void Start(Building& part, PartKind kind, std::string_view text);
  void Finish(Building& part);
  void AddRange(Building& part, const Element& element);

  PartSink* sink_ = nullptr;
  Building main_;
  Building aux_;
  Building* last_ = nullptr;  // the part that a special auxiliary or a range end belongs to
};

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_NOTATION_PARTS_H_

// A UDC notation as a sequence of elements: main-table numbers, connecting signs, auxiliaries and
// the ends of their groups, in the order written. The filing-order key and the facet paths both
// walk it, so that they read a notation alike. Includes only the standard library.
//
// The scan never fails: a notation that breaks the syntax still gives elements, as near as they
// can be to what the cataloguer meant. Typographic quotes, apostrophes and dashes count as their
// ASCII signs, a comma as a point, blanks of any kind are passed over between signs, unknown
// punctuation is dropped, and a bracket left open closes at the end.
#ifndef UDCSPLIT_NOTATION_NOTATION_SCAN_H_
#define UDCSPLIT_NOTATION_NOTATION_SCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace udcsplit {

// The kinds of element. The first ones, up to kContinuation, stand in the UDC's filing order of
// what may follow one number: a + compound files first, then a / range, the number alone (kEnd),
// :, ::, [..], the independent auxiliaries, *, A/Z, .00, -0, -1/-9, .01/.09, ' and at last the
// number's own subdivisions (kContinuation: digits after an intercalated auxiliary).
enum class ElementKind : uint8_t {
  kCoordination,    // +
  kExtension,       // / with the range's end
  kEnd,             // the end of the notation, or of a bracket, a quote or a subgroup
  kRelation,        // :
  kOrderFixing,     // ::
  kSubgroup,        // [ : after the first number inside a subgroup, or before a subgroup
  kLanguage,        // =...
  kForm,            // (0...)
  kPlace,           // (1/9)
  kEthnic,          // (=...)
  kTime,            // "..."
  kNonUdc,          // *...
  kAlphabetic,      // A/Z: a name or another word
  kPointOfView,     // .00...
  kCharacteristic,  // -0...
  kSpecialHyphen,   // -1/-9
  kSpecialPoint,    // .01/.09
  kApostrophe,      // '...
  kContinuation,    // digits after a closed bracket: an intercalated number goes on
  kNumber,          // a number where one begins: at the start, after a connector or bracket
  kNone,            // (Element::within at the top level)
};

struct Element {
  ElementKind kind = ElementKind::kNone;
  // The bytes of the element as written after its sign: the digits (points and blanks among
  // them) of a number or an auxiliary ("075" of "(075)", "001.4" of ".001.4", ".333" of an
  // intercalated ".333"), the word of A/Z or *, the end of a range; empty for the others.
  std::string_view text;
  // kExtension: the range's first number as written, and the sign that begins an abbreviated
  // end ('.' of "523.41/.43", '\'' of "81'27/'28", '-'), 0 when the end is written whole.
  std::string_view rangeStart;
  char endSign = 0;
  // The innermost bracket the element stands in (kForm, kPlace, kEthnic, kTime, kSubgroup), or
  // kNone at the top level; an auxiliary that opens a bracket stands in its own. For kEnd: the
  // bracket it closes, kNone at the notation's end.
  ElementKind within = ElementKind::kNone;
};

// One character as the scan reads it: its ASCII sign, or ' ' for a blank of any kind, '\x80' for
// a byte of another letter (any byte from 0x80 up that is no sign), 0 for a byte to pass over;
// and how many bytes it takes.
struct ScanSign {
  char c;
  uint8_t length;
};

// The signs of the ASCII bytes: themselves, but the blanks (' '), the other control characters
// (passed over), a comma (a point, as some catalogues write it) and a grave accent (an
// apostrophe).
inline constexpr std::array<char, 128> kAsciiScanSigns = [] {
  std::array<char, 128> signs{};
  for (size_t c = 0x20; c < 0x7F; ++c) signs[c] = static_cast<char>(c);
  for (const char blank : {'\t', '\n', '\v', '\f', '\r'}) {
    signs[static_cast<unsigned char>(blank)] = ' ';
  }
  signs[','] = '.';
  signs['`'] = '\'';
  return signs;
}();

// The sign of a character from 0x80 up (a typographic quote, dash, blank or slash, or a letter).
ScanSign WideSignAt(std::string_view text, size_t at);

// REQUIRES: at < text.size().
inline ScanSign SignAt(std::string_view text, size_t at) {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return {kAsciiScanSigns[byte], 1};
  return WideSignAt(text, at);
}

class NotationScanner {
 public:
  // REQUIRES: `notation` outlives the scanner; the elements' views point into it.
  explicit NotationScanner(std::string_view notation) : text_(notation) {}

  // The next element, or false after the last. A notation with any element ends with a kEnd
  // for each bracket left open and one for its end; an empty or blank one gives none.
  bool Next(Element& element);

 private:
  static constexpr int kMaxDepth = 16;

  bool Emit(Element& element, ElementKind kind, size_t textStart, size_t textEnd);
  bool Close(Element& element);
  bool Open(Element& element, char bracket, ElementKind kind, size_t textStart);
  bool ScanExtension(Element& element);
  bool ScanPoint(Element& element);
  bool ScanBracket(Element& element);
  ElementKind Within() const { return depth_ > 0 ? kinds_[depth_ - 1] : ElementKind::kNone; }
  // Where the digits (and points) from `at` end; the .0 of an auxiliary ends them, but not in
  // a time.
  size_t DigitsEnd(size_t at) const;
  // Where a word from `at` ends: at the next connecting sign or bracket.
  size_t WordEnd(size_t at) const;
  size_t SkipBlanks(size_t at) const;
  char SignCharAt(size_t at) const { return at < text_.size() ? SignAt(text_, at).c : '\0'; }

  std::string_view text_;
  size_t at_ = 0;
  size_t unitStart_ = 0;  // where the last number or auxiliary began, for a range's start
  char brackets_[kMaxDepth] = {};
  ElementKind kinds_[kMaxDepth] = {};
  int depth_ = 0;
  int pendingCloses_ = 0;  // brackets closed by one ] or ), one kEnd each
  bool expectNumber_ = true;
  bool subgroupFirst_ = false;   // a [ opened where a number was due: its marker follows
  bool subgroupMarker_ = false;  // the marker is due now
  bool emitted_ = false;
  bool finished_ = false;
};

// The part of a range's first number that its abbreviated end leaves out: for "523.41" and the
// end ".43" (`endSign` '.', `endText` "43") "523", so that the end written out is "523.43".
// An end with k signs replaces the first number from its k-th sign from the right; empty when
// `endSign` is 0 or the first number has too few of them.
std::string_view RangeEndPrefix(std::string_view rangeStart, char endSign,
                                std::string_view endText);

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_NOTATION_SCAN_H_

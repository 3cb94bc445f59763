// The units the syntax check reads a notation in: one sign of the UDC each, as the cataloguer
// meant it. A typographic sign ("’", "“", "–", a no-break space) and a markup entity ("&quot;")
// are read as the sign they stand for, marked so that the check can name and mend them; the
// tables' placeholders ("...", "A/Z") are one unit; any other code point beyond ASCII counts as
// a letter, and a byte that does not decode as a foreign character.
#ifndef UDCSPLIT_NOTATION_NOTATION_UNITS_H_
#define UDCSPLIT_NOTATION_NOTATION_UNITS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace udcsplit {

enum class Sign : uint8_t {
  kDigit,
  kPoint,
  kComma,
  kBlank,
  kPlus,
  kSlash,
  kColon,
  kOpen,         // (
  kClose,        // )
  kOpenSquare,   // [
  kCloseSquare,  // ]
  kQuote,
  kEquals,
  kHyphen,
  kApostrophe,
  kStar,
  kLetter,
  kForeign,  // ASCII punctuation that is no sign of the UDC
  kControl,
  kPlaceholder,
  kEnd,
};

enum class UnitFix : uint8_t {
  kNone,
  kTypographic,  // `ascii` is the UDC's sign for it
  kMarkup,       // `ascii` is the sign the entity stands for
};

struct Unit {
  Sign sign;
  UnitFix fix;
  char ascii;      // the ASCII byte the unit is read as (0 for a letter beyond ASCII)
  uint8_t points;  // code points the unit spans
  uint32_t begin;  // its bytes in the notation
  uint32_t end;
};

constexpr std::array<Sign, 128> AsciiSigns() {
  std::array<Sign, 128> signs{};
  for (size_t c = 0; c < signs.size(); ++c) {
    signs[c] = c < 0x20 || c == 0x7f ? Sign::kControl : Sign::kForeign;
    if (c >= '0' && c <= '9') signs[c] = Sign::kDigit;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) signs[c] = Sign::kLetter;
  }
  signs['.'] = Sign::kPoint;
  signs[','] = Sign::kComma;
  signs[' '] = Sign::kBlank;
  signs['+'] = Sign::kPlus;
  signs['/'] = Sign::kSlash;
  signs[':'] = Sign::kColon;
  signs['('] = Sign::kOpen;
  signs[')'] = Sign::kClose;
  signs['['] = Sign::kOpenSquare;
  signs[']'] = Sign::kCloseSquare;
  signs['"'] = Sign::kQuote;
  signs['='] = Sign::kEquals;
  signs['-'] = Sign::kHyphen;
  signs['\''] = Sign::kApostrophe;
  signs['*'] = Sign::kStar;
  return signs;
}

// The sign of each ASCII byte read alone.
inline constexpr std::array<Sign, 128> kAsciiSigns = AsciiSigns();

// The ASCII bytes that may begin a longer unit: "." of "...", "A" of "A/Z", "`", the "&" of an
// entity.
inline constexpr std::array<bool, 128> kMaybeLonger = [] {
  std::array<bool, 128> longer{};
  longer['.'] = longer['A'] = longer['`'] = longer['&'] = true;
  return longer;
}();

// A unit that is more than one plain ASCII byte, or may be.
Unit LongerUnitAt(std::string_view notation, uint32_t at);

// The unit that starts at byte `at` of `notation` (a kEnd unit at its end).
inline Unit UnitAt(std::string_view notation, uint32_t at) {
  if (at >= notation.size()) return Unit{Sign::kEnd, UnitFix::kNone, 0, 0, at, at};
  const auto c = static_cast<unsigned char>(notation[at]);
  if (c >= 0x80 || kMaybeLonger[c]) return LongerUnitAt(notation, at);
  return Unit{kAsciiSigns[c], UnitFix::kNone, static_cast<char>(c), 1, at, at + 1};
}

}  // namespace udcsplit

#endif  // UDCSPLIT_NOTATION_NOTATION_UNITS_H_

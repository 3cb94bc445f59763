// Reading a notation's bytes as UDC signs: one table look-up for an ASCII byte, the common case;
// typographic signs, entities and placeholders only where their first byte says so.
#include "notation/notation_units.h"

#include <array>
#include <cstddef>

namespace udcsplit {
namespace {

// The UDC sign a code point beyond ASCII is typed for, or 0 when it is none.
char SignFor(uint32_t code) {
  switch (code) {
    case 0x2018:
    case 0x2019:
    case 0x201b:
    case 0x2032:
    case 0x00b4:
    case 0x02bc:
    case 0x02b9:
      return '\'';
    case 0x201c:
    case 0x201d:
    case 0x201e:
    case 0x201f:
    case 0x2033:
    case 0x00ab:
    case 0x00bb:
      return '"';
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
      return '-';
    case 0x00a0:
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x2007:
    case 0x2008:
    case 0x2009:
    case 0x200a:
    case 0x202f:
      return ' ';
    default:
      break;
  }
  // The full-width forms of ASCII's digits and signs, as East Asian input methods type them.
  if (code >= 0xff01 && code <= 0xff5e) {
    const auto c = static_cast<char>(code - 0xfee0);
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return c;
  }
  return 0;
}

Unit Ascii(char c, uint32_t at, uint32_t end, UnitFix fix, uint8_t points) {
  return Unit{kAsciiSigns[static_cast<unsigned char>(c) & 0x7f], fix, c, points, at, end};
}

// A UTF-8 sequence from `at`: its code point and length, or length 0 when it does not decode.
struct Decoded {
  uint32_t code;
  uint32_t length;
};

Decoded DecodeUtf8(std::string_view s, uint32_t at) {
  const auto byte = [&](uint32_t k) { return static_cast<unsigned char>(s[at + k]); };
  const unsigned char lead = byte(0);
  uint32_t length = 0;
  uint32_t code = 0;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, code = lead & 0x1fu;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, code = lead & 0x0fu;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, code = lead & 0x07u;
  } else {
    return {0, 0};
  }
  if (at + length > s.size()) return {0, 0};
  for (uint32_t k = 1; k < length; ++k) {
    if ((byte(k) & 0xc0) != 0x80) return {0, 0};
    code = (code << 6) | (byte(k) & 0x3fu);
  }
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return {0, 0};
  return {code, length};
}

Unit Beyond(std::string_view s, uint32_t at) {
  const Decoded decoded = DecodeUtf8(s, at);
  // Inside a name it is read as part of the name; anywhere else it is a foreign character.
  if (decoded.length == 0) return Unit{Sign::kForeign, UnitFix::kNone, 0, 1, at, at + 1};
  const uint32_t end = at + decoded.length;
  if (decoded.code == 0x2026) return Unit{Sign::kPlaceholder, UnitFix::kNone, 0, 1, at, end};
  if (decoded.code < 0xa0) return Unit{Sign::kControl, UnitFix::kNone, 0, 1, at, end};
  if (const char sign = SignFor(decoded.code)) {
    return Ascii(sign, at, end, UnitFix::kTypographic, 1);
  }
  return Unit{Sign::kLetter, UnitFix::kNone, 0, 1, at, end};
}

// The sign of the entity named `name` ("quot", "#39", "#x27"), or 0.
char EntitySign(std::string_view name) {
  if (name == "quot") return '"';
  if (name == "apos") return '\'';
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "nbsp") return ' ';
  if (name == "lsquo" || name == "rsquo") return '\'';
  if (name == "ldquo" || name == "rdquo") return '"';
  if (name == "ndash" || name == "minus") return '-';
  if (name.size() < 2 || name[0] != '#') return 0;
  const bool hex = name[1] == 'x' || name[1] == 'X';
  uint32_t code = 0;
  for (size_t k = hex ? 2 : 1; k < name.size(); ++k) {
    const char c = name[k];
    uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<uint32_t>(c - '0');
    } else if (hex && ((c | 0x20) >= 'a' && (c | 0x20) <= 'f')) {
      digit = static_cast<uint32_t>((c | 0x20) - 'a' + 10);
    } else {
      return 0;
    }
    code = code * (hex ? 16 : 10) + digit;
    if (code > 0x10ffff) return 0;
  }
  if (code >= 0x20 && code < 0x7f) return static_cast<char>(code);
  return SignFor(code);
}

constexpr size_t kLongestEntityName = 8;

// The name of the entity that starts at `name` (just after its "&"), up to its ";", or an empty
// view when there is no ";" near enough.
std::string_view EntityName(std::string_view s, size_t name) {
  const size_t semicolon = s.find(';', name);
  if (semicolon == std::string_view::npos || semicolon - name > kLongestEntityName) return {};
  return s.substr(name, semicolon - name);
}

// An entity from the "&" at `at`, undoing "&amp;" written over another entity ("&amp;quot;").
Unit Entity(std::string_view s, uint32_t at) {
  uint32_t name = at + 1;
  while (EntityName(s, name) == "amp" && EntitySign(EntityName(s, name + 4)) != 0) name += 4;
  const std::string_view entity = EntityName(s, name);
  const char sign = EntitySign(entity);
  if (sign == 0) return Ascii('&', at, at + 1, UnitFix::kNone, 1);
  const auto end = static_cast<uint32_t>(name + entity.size() + 1);
  return Ascii(sign, at, end, UnitFix::kMarkup, static_cast<uint8_t>(end - at));
}

}  // namespace

// Longer runs of points are cut into several placeholders, each counting its code points.
constexpr uint32_t kLongestPlaceholder = 200;

Unit LongerUnitAt(std::string_view s, uint32_t at) {
  const char c = s[at];
  if (static_cast<unsigned char>(c) >= 0x80) return Beyond(s, at);
  switch (c) {
    case '.':
      if (at + 2 < s.size() && s[at + 1] == '.' && s[at + 2] == '.') {
        uint32_t end = at + 3;
        while (end < s.size() && s[end] == '.' && end - at < kLongestPlaceholder) ++end;
        return Unit{Sign::kPlaceholder, UnitFix::kNone, 0, static_cast<uint8_t>(end - at), at, end};
      }
      break;
    case 'A':
      if (at + 2 < s.size() && s[at + 1] == '/' && s[at + 2] == 'Z') {
        return Unit{Sign::kPlaceholder, UnitFix::kNone, 0, 3, at, at + 3};
      }
      break;
    case '`':
      return Ascii('\'', at, at + 1, UnitFix::kTypographic, 1);
    case '&':
      return Entity(s, at);
    default:
      break;
  }
  return Ascii(c, at, at + 1, UnitFix::kNone, 1);
}

}  // namespace udcsplit

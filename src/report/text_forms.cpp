// The UTF-8 check and the three forms of a file's text.
#include "report/text_forms.h"

#include <array>
#include <cstdint>

namespace udcsplit {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Calls `valid(piece)` for each stretch of valid UTF-8 and `stray(byte)` for each byte outside
// one, in the order of `text`.
template <typename Valid, typename Stray>
void ForEachPiece(std::string_view text, Valid&& valid, Stray&& stray) {
  size_t start = 0;
  size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const size_t length = Utf8SequenceLength(text.substr(at));
    if (length > 0) {
      at += length;
      continue;
    }
    if (at > start) valid(text.substr(start, at - start));
    stray(static_cast<unsigned char>(text[at]));
    start = ++at;
  }
  if (at > start) valid(text.substr(start, at - start));
}

void AppendHex2(OutputStream& out, unsigned char byte) {
  out.Append(kHexDigits[byte >> 4]);
  out.Append(kHexDigits[byte & 0x0F]);
}

// A byte that HTML text cannot show as itself: its value in hex, in a box.
// The bytes that HTML text shows as themselves: no markup character, no control character.
constexpr std::array<bool, 256> kHtmlAsItself = [] {
  std::array<bool, 256> asItself{};
  for (size_t byte = 0x20; byte < 0x100; ++byte) asItself[byte] = true;
  for (const unsigned char byte : {'&', '<', '>', '"', '\'', '\x7F'}) asItself[byte] = false;
  return asItself;
}();

void AppendHtmlByte(OutputStream& out, unsigned char byte) {
  out.Append("<span class=\"byte\" title=\"0x");
  AppendHex2(out, byte);
  out.Append("\">");
  AppendHex2(out, byte);
  out.Append("</span>");
}

void AppendJsonEscape(OutputStream& out, unsigned char value) {
  out.Append("\\u00");
  AppendHex2(out, value);
}

// The UTF-8 form of a character below U+0800.
void AppendUtf8(std::string& out, uint32_t value) {
  if (value < 0x80) {
    out.push_back(static_cast<char>(value));
    return;
  }
  out.push_back(static_cast<char>(0xC0 | (value >> 6)));
  out.push_back(static_cast<char>(0x80 | (value & 0x3F)));
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// True when `text` begins with Excel's escape _xHHHH_.
bool BeginsXlsxEscape(std::string_view text) {
  return text.size() >= 7 && text[0] == '_' && (text[1] == 'x' || text[1] == 'X') &&
         IsHexDigit(text[2]) && IsHexDigit(text[3]) && IsHexDigit(text[4]) && IsHexDigit(text[5]) &&
         text[6] == '_';
}

void AppendXlsxEscape(std::string& cell, unsigned char value) {
  cell.append("_x00");
  cell.push_back(kHexDigits[value >> 4]);
  cell.push_back(kHexDigits[value & 0x0F]);
  cell.push_back('_');
}

}  // namespace

size_t Utf8SequenceLength(std::string_view bytes) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) return 1;
  // The sequence's length, the lowest value of that length (anything below is an overlong
  // form) and the value bits of the first byte.
  struct Lead {
    size_t length;
    uint32_t low;
    uint32_t bits;
  };
  Lead lead{};
  if (first >= 0xC2 && first <= 0xDF) {
    lead = {2, 0x80, first & 0x1Fu};
  } else if (first >= 0xE0 && first <= 0xEF) {
    lead = {3, 0x800, first & 0x0Fu};
  } else if (first >= 0xF0 && first <= 0xF4) {
    lead = {4, 0x10000, first & 0x07u};
  } else {
    return 0;
  }
  const size_t length = lead.length;
  uint32_t value = lead.bits;
  if (bytes.size() < length) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(bytes[k]);
    if (!IsContinuation(next)) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < lead.low || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

void AppendJsonString(OutputStream& out, std::string_view text) {
  out.Append('"');
  ForEachPiece(
      text,
      [&](std::string_view piece) {
        for (const char c : piece) {
          const auto byte = static_cast<unsigned char>(c);
          if (c == '"' || c == '\\') {
            out.Append('\\');
            out.Append(c);
          } else if (c == '\n') {
            out.Append("\\n");
          } else if (c == '\r') {
            out.Append("\\r");
          } else if (c == '\t') {
            out.Append("\\t");
          } else if (byte < 0x20) {
            AppendJsonEscape(out, byte);
          } else {
            out.Append(c);
          }
        }
      },
      [&](unsigned char byte) { AppendJsonEscape(out, byte); });
  out.Append('"');
}

void AppendHtmlText(OutputStream& out, std::string_view text, HtmlPlace place) {
  // Where no markup may stand, a byte that cannot be shown is U+FFFD REPLACEMENT CHARACTER.
  const auto unshown = [&](unsigned char byte) {
    if (place == HtmlPlace::kText) {
      AppendHtmlByte(out, byte);
    } else {
      out.Append("\xEF\xBF\xBD");
    }
  };
  ForEachPiece(
      text,
      [&](std::string_view piece) {
        for (size_t at = 0; at < piece.size();) {
          // The bytes that stand for themselves go in one run.
          size_t end = at;
          while (end < piece.size() && kHtmlAsItself[static_cast<unsigned char>(piece[end])]) ++end;
          out.Append(piece.substr(at, end - at));
          if (end == piece.size()) break;
          const char c = piece[end];
          const auto byte = static_cast<unsigned char>(c);
          at = end + 1;
          switch (c) {
            case '&':
              out.Append("&amp;");
              break;
            case '<':
              out.Append("&lt;");
              break;
            case '>':
              out.Append("&gt;");
              break;
            case '"':
              out.Append("&quot;");
              break;
            case '\'':
              out.Append("&#39;");
              break;
            default:
              unshown(byte);
          }
        }
      },
      unshown);
}

void XlsxCellText(std::string_view text, std::string& cell) {
  cell.clear();
  ForEachPiece(
      text,
      [&](std::string_view piece) {
        for (size_t k = 0; k < piece.size(); ++k) {
          const auto byte = static_cast<unsigned char>(piece[k]);
          if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            AppendXlsxEscape(cell, byte);
          } else if (byte == '_' && BeginsXlsxEscape(piece.substr(k))) {
            AppendXlsxEscape(cell, '_');
          } else {
            cell.push_back(piece[k]);
          }
        }
      },
      [&](unsigned char byte) { AppendUtf8(cell, byte); });
}

}  // namespace udcsplit

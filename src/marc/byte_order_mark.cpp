// The marks and patterns of XML's own autodetection of an encoding, over the first bytes.
#include "marc/byte_order_mark.h"

namespace udcsplit::marc {
namespace {

struct Pattern {
  std::string_view bytes;
  UnicodeForm form;
};

// The order matters: a UTF-32 LE mark begins with the UTF-16 LE one.
constexpr Pattern kMarks[] = {
    {std::string_view("\x00\x00\xFE\xFF", 4), UnicodeForm::kUtf32Be},
    {std::string_view("\xFF\xFE\x00\x00", 4), UnicodeForm::kUtf32Le},
    {"\xEF\xBB\xBF", UnicodeForm::kUtf8},
    {"\xFE\xFF", UnicodeForm::kUtf16Be},
    {"\xFF\xFE", UnicodeForm::kUtf16Le},
};

// "<" as the first code unit of a document without a mark.
constexpr Pattern kUnmarked[] = {
    {std::string_view("\x00\x00\x00<", 4), UnicodeForm::kUtf32Be},
    {std::string_view("<\x00\x00\x00", 4), UnicodeForm::kUtf32Le},
    {std::string_view("\x00<\x00", 3), UnicodeForm::kUtf16Be},
    {std::string_view("<\x00", 2), UnicodeForm::kUtf16Le},
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

ByteOrderMark FindByteOrderMark(std::string_view head) {
  for (const Pattern& mark : kMarks) {
    if (head.starts_with(mark.bytes)) return {mark.form, mark.bytes.size()};
  }
  return {};
}

UnicodeForm XmlUnicodeForm(std::string_view head, ByteOrderMark* mark) {
  const ByteOrderMark found = FindByteOrderMark(head);
  if (mark != nullptr) *mark = found;
  if (found.form != UnicodeForm::kUnknown) return found.form;
  for (const Pattern& pattern : kUnmarked) {
    if (head.starts_with(pattern.bytes)) return pattern.form;
  }
  return UnicodeForm::kUnknown;
}

size_t CodeUnitWidth(UnicodeForm form) {
  switch (form) {
    case UnicodeForm::kUtf16Le:
    case UnicodeForm::kUtf16Be:
      return 2;
    case UnicodeForm::kUtf32Le:
    case UnicodeForm::kUtf32Be:
      return 4;
    default:
      return 1;
  }
}

std::string_view UnicodeFormName(UnicodeForm form) {
  switch (form) {
    case UnicodeForm::kUtf8:
      return "UTF-8";
    case UnicodeForm::kUtf16Le:
      return "UTF-16LE";
    case UnicodeForm::kUtf16Be:
      return "UTF-16BE";
    case UnicodeForm::kUtf32Le:
      return "UTF-32LE";
    case UnicodeForm::kUtf32Be:
      return "UTF-32BE";
    default:
      return "";
  }
}

std::string NarrowedHead(std::string_view head, UnicodeForm form) {
  const size_t width = CodeUnitWidth(form);
  if (width == 1) return std::string(head);
  const bool big = form == UnicodeForm::kUtf16Be || form == UnicodeForm::kUtf32Be;
  std::string narrow;
  narrow.reserve(head.size() / width);
  for (size_t at = 0; at + width <= head.size(); at += width) {
    uint32_t unit = 0;
    for (size_t k = 0; k < width; ++k) {
      const auto byte = static_cast<uint8_t>(head[big ? at + k : at + width - 1 - k]);
      unit = (unit << 8) | byte;
    }
    narrow += static_cast<char>(unit < 0x80 ? unit : 0x80);
  }
  return narrow;
}

bool BeginsWithMarcXmlMarkup(std::string_view narrowHead) {
  size_t first = 0;
  while (first < narrowHead.size() && IsBlank(narrowHead[first])) ++first;
  if (first == narrowHead.size() || narrowHead[first] != '<') return false;
  return narrowHead.substr(first).starts_with("<?xml") ||
         narrowHead.find("record") != std::string_view::npos;
}

bool IsWideMarcXml(std::string_view head) {
  ByteOrderMark mark;
  const UnicodeForm form = XmlUnicodeForm(head, &mark);
  if (CodeUnitWidth(form) == 1) return false;
  return BeginsWithMarcXmlMarkup(NarrowedHead(head.substr(mark.length), form));
}

}  // namespace udcsplit::marc

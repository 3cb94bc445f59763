// Markup found unit by unit; a view of single bytes searches with memchr, which keeps the scan
// of a large document near the speed of copying it.
#include "marc/xml_markup.h"

#include <cstring>

namespace udcsplit::marc {
namespace {

constexpr size_t kNone = std::string_view::npos;

// Units that end a name in a tag.
bool EndsName(uint32_t unit) {
  return IsXmlBlank(unit) || unit == '>' || unit == '/' || unit == '=' || unit == '<' ||
         unit == '"' || unit == '\'';
}

// The end of a tag whose name begins at `at`: the first ">" outside quotes.
size_t TagEnd(const UnitView& view, size_t at) {
  const size_t w = view.width();
  uint32_t quote = 0;
  for (; at < view.size(); at += w) {
    const uint32_t unit = view.At(at);
    if (quote != 0) {
      if (unit == quote) quote = 0;
    } else if (unit == '"' || unit == '\'') {
      quote = unit;
    } else if (unit == '>') {
      return at + w;
    }
  }
  return kNone;
}

// The end of a <!DOCTYPE ...> or other <!...> declaration: the ">" outside quotes, brackets
// and comments of an internal subset.
size_t DeclarationEnd(const UnitView& view, size_t at) {
  const size_t w = view.width();
  uint32_t quote = 0;
  int depth = 0;
  while (at < view.size()) {
    const uint32_t unit = view.At(at);
    if (quote != 0) {
      if (unit == quote) quote = 0;
    } else if (unit == '"' || unit == '\'') {
      quote = unit;
    } else if (view.Matches(at, "<!--")) {
      const size_t close = view.FindText(at + 4 * w, "-->");
      if (close == kNone) return kNone;
      at = close + 3 * w;
      continue;
    } else if (unit == '[') {
      ++depth;
    } else if (unit == ']') {
      --depth;
    } else if (unit == '>' && depth <= 0) {
      return at + w;
    }
    at += w;
  }
  return kNone;
}

bool IsAsciiDigit(uint32_t unit) { return unit >= '0' && unit <= '9'; }

// The value of a character or predefined entity reference "&...;" between `begin` and `end`
// (exclusive of "&" and ";"), or 0x80 when it is none of them or above ASCII.
char ReferenceValue(std::string_view name) {
  if (name == "amp") return '&';
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "quot") return '"';
  if (name == "apos") return '\'';
  if (name.size() < 2 || name[0] != '#') return '\x80';
  const bool hex = name[1] == 'x';
  uint32_t value = 0;
  for (size_t k = hex ? 2 : 1; k < name.size(); ++k) {
    const char c = name[k];
    uint32_t digit;
    if (IsAsciiDigit(static_cast<uint8_t>(c))) {
      digit = static_cast<uint32_t>(c - '0');
    } else if (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
      digit = static_cast<uint32_t>((c | 0x20) - 'a' + 10);
    } else {
      return '\x80';
    }
    value = value * (hex ? 16 : 10) + digit;
    if (value >= 0x80) return '\x80';
  }
  return static_cast<char>(value);
}

}  // namespace

bool IsXmlBlank(uint32_t unit) {
  return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\n';
}

UnitView::UnitView(std::string_view bytes, UnicodeForm form)
    : data_(bytes.data()),
      width_(CodeUnitWidth(form)),
      bigEndian_(form == UnicodeForm::kUtf16Be || form == UnicodeForm::kUtf32Be) {
  size_ = bytes.size() - bytes.size() % width_;
}

uint32_t UnitView::WideAt(size_t at) const {
  const auto* p = reinterpret_cast<const uint8_t*>(data_ + at);
  switch (width_) {
    case 2:
      return bigEndian_ ? (uint32_t{p[0]} << 8) | p[1] : (uint32_t{p[1]} << 8) | p[0];
    default:
      return bigEndian_
                 ? (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3]
                 : (uint32_t{p[3]} << 24) | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
  }
}

bool UnitView::Matches(size_t at, std::string_view ascii) const {
  if (at + ascii.size() * width_ > size_) return false;
  for (const char c : ascii) {
    if (At(at) != static_cast<uint8_t>(c)) return false;
    at += width_;
  }
  return true;
}

size_t UnitView::Find(size_t from, char c) const {
  if (from >= size_) return kNone;
  if (width_ == 1) {
    const void* found = std::memchr(data_ + from, c, size_ - from);
    return found == nullptr ? kNone : static_cast<size_t>(static_cast<const char*>(found) - data_);
  }
  for (size_t at = from; at < size_; at += width_) {
    if (At(at) == static_cast<uint8_t>(c)) return at;
  }
  return kNone;
}

size_t UnitView::FindText(size_t from, std::string_view ascii) const {
  for (size_t at = Find(from, ascii[0]); at != kNone; at = Find(at + width_, ascii[0])) {
    if (Matches(at, ascii)) return at;
  }
  return kNone;
}

bool ReadMarkup(const UnitView& view, size_t at, Markup& markup) {
  const size_t w = view.width();
  markup = Markup{};
  markup.begin = at;
  if (at + 2 * w > view.size()) return false;
  const uint32_t next = view.At(at + w);
  size_t end = kNone;
  if (next == '!') {
    if (at + 4 * w > view.size()) return false;
    if (view.Matches(at, "<!--")) {
      markup.kind = MarkupKind::kComment;
      const size_t close = view.FindText(at + 4 * w, "-->");
      end = close == kNone ? kNone : close + 3 * w;
    } else if (view.Matches(at, "<![CDATA[")) {
      markup.kind = MarkupKind::kCdata;
      const size_t close = view.FindText(at + 9 * w, "]]>");
      end = close == kNone ? kNone : close + 3 * w;
    } else if (at + 9 * w > view.size() && view.Matches(at, "<![")) {
      return false;  // not yet telling a CDATA section from a conditional section
    } else {
      markup.kind = MarkupKind::kDeclaration;
      end = DeclarationEnd(view, at + 2 * w);
    }
  } else if (next == '?') {
    markup.kind = MarkupKind::kProcessing;
    const size_t close = view.FindText(at + 2 * w, "?>");
    end = close == kNone ? kNone : close + 2 * w;
  } else {
    const bool endTag = next == '/';
    markup.nameBegin = at + (endTag ? 2 : 1) * w;
    size_t name = markup.nameBegin;
    while (name < view.size() && !EndsName(view.At(name))) name += w;
    if (name == view.size()) return false;
    markup.nameEnd = name;
    if (name == markup.nameBegin) {
      markup.kind = MarkupKind::kStray;
      markup.end = at + w;
      return true;
    }
    end = TagEnd(view, name);
    if (end != kNone) {
      const bool empty = !endTag && view.At(end - 2 * w) == '/';
      markup.kind =
          endTag ? MarkupKind::kEndTag : (empty ? MarkupKind::kEmptyTag : MarkupKind::kStartTag);
    }
  }
  if (end == kNone) return false;
  markup.end = end;
  return true;
}

QualifiedName SplitName(const UnitView& view, size_t begin, size_t end) {
  for (size_t at = begin; at < end; at += view.width()) {
    if (view.At(at) == ':') return {begin, at, at + view.width(), end};
  }
  return {begin, begin, begin, end};
}

size_t ReadAttribute(const UnitView& view, size_t at, size_t limit, Attribute& attribute) {
  const size_t w = view.width();
  attribute.begin = at;
  while (at < limit && !EndsName(view.At(at))) at += w;
  attribute.nameEnd = at;
  if (at == attribute.begin) return kNone;
  while (at < limit && IsXmlBlank(view.At(at))) at += w;
  if (at >= limit || view.At(at) != '=') return kNone;
  at += w;
  while (at < limit && IsXmlBlank(view.At(at))) at += w;
  if (at >= limit) return kNone;
  const uint32_t quote = view.At(at);
  if (quote != '"' && quote != '\'') return kNone;
  attribute.valueBegin = at + w;
  for (at += w; at < limit && view.At(at) != quote; at += w) {
  }
  if (at >= limit) return kNone;
  attribute.valueEnd = at;
  attribute.end = at + w;
  return attribute.end;
}

std::string NarrowText(const UnitView& view, size_t begin, size_t end) {
  std::string text;
  const size_t w = view.width();
  for (size_t at = begin; at < end; at += w) {
    const uint32_t unit = view.At(at);
    if (unit == '&') {
      std::string name;
      size_t k = at + w;
      for (; k < end && view.At(k) != ';' && name.size() < 12; k += w) {
        const uint32_t u = view.At(k);
        name += static_cast<char>(u < 0x80 ? u : 0x80);
      }
      if (k < end && view.At(k) == ';') {
        text += ReferenceValue(name);
        at = k;
        continue;
      }
    }
    text += static_cast<char>(unit < 0x80 ? unit : 0x80);
  }
  return text;
}

bool UnitsEqual(const UnitView& view, size_t begin, size_t end, std::string_view ascii) {
  return end - begin == ascii.size() * view.width() && view.Matches(begin, ascii);
}

void AppendAscii(std::string& out, std::string_view ascii, UnicodeForm form) {
  const size_t width = CodeUnitWidth(form);
  const bool big = form == UnicodeForm::kUtf16Be || form == UnicodeForm::kUtf32Be;
  for (const char c : ascii) {
    if (big) out.append(width - 1, '\0');
    out += c;
    if (!big) out.append(width - 1, '\0');
  }
}

}  // namespace udcsplit::marc

// The markup of an XML document read straight from its bytes, in whatever Unicode form or
// ASCII-compatible set it is written: where each tag, comment, processing instruction, CDATA
// section or declaration begins and ends, a tag's name and its attributes. The MARCXML reader
// finds the records' exact byte boundaries with it and leaves the parsing of what is inside to
// libxml2. Nothing here allocates; positions are byte offsets into the view.
#ifndef UDCSPLIT_MARC_XML_MARKUP_H_
#define UDCSPLIT_MARC_XML_MARKUP_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "marc/byte_order_mark.h"

namespace udcsplit::marc {

// Bytes seen as code units of one width (1, 2 or 4) and byte order. Every unit below 0x80 is
// that ASCII character; markup is made of ASCII alone, so the other units are only ever text or
// parts of names.
class UnitView {
 public:
  UnitView(std::string_view bytes, UnicodeForm form);

  // The bytes of whole units only; a last unit cut short is left out.
  size_t size() const { return size_; }
  size_t width() const { return width_; }
  std::string_view bytes() const { return std::string_view(data_, size_); }
  // REQUIRES: at + width() <= size(), at a multiple of width().
  uint32_t At(size_t at) const {
    return width_ == 1 ? static_cast<uint8_t>(data_[at]) : WideAt(at);
  }
  // True when the units from `at` are the ASCII text `ascii`.
  bool Matches(size_t at, std::string_view ascii) const;
  // The offset of the first unit `c` at or after `from`, or npos.
  size_t Find(size_t from, char c) const;
  // The offset of the first run of units `ascii` at or after `from`, or npos.
  size_t FindText(size_t from, std::string_view ascii) const;

 private:
  uint32_t WideAt(size_t at) const;

  const char* data_;
  size_t size_;
  size_t width_;
  bool bigEndian_;
};

enum class MarkupKind : uint8_t {
  kStartTag,
  kEmptyTag,  // <name .../>
  kEndTag,
  kComment,      // <!-- -->
  kCdata,        // <![CDATA[ ]]>
  kProcessing,   // <? ?>, the XML declaration among them
  kDeclaration,  // <!DOCTYPE ...> with its internal subset, or another <!...>
  kStray,        // a "<" that begins none of these: text to a parser that recovers
};

struct Markup {
  MarkupKind kind = MarkupKind::kStray;
  size_t begin = 0;      // of its "<"
  size_t end = 0;        // after its last unit
  size_t nameBegin = 0;  // a tag's qualified name
  size_t nameEnd = 0;
};

// Reads the construct that begins with the "<" at `at`. False when it does not end within the
// view (more bytes may complete it). A stray "<" is one unit long.
bool ReadMarkup(const UnitView& view, size_t at, Markup& markup);

// The local name of a tag (after its prefix's colon) and its prefix (empty when none), as byte
// ranges of the view.
struct QualifiedName {
  size_t prefixBegin, prefixEnd, localBegin, localEnd;
};
QualifiedName SplitName(const UnitView& view, size_t begin, size_t end);

struct Attribute {
  size_t begin = 0;  // of its name
  size_t end = 0;    // after its closing quote
  size_t nameEnd = 0;
  size_t valueBegin = 0;  // inside the quotes
  size_t valueEnd = 0;
};

// Calls `visit(attribute)` for every well-formed attribute of a start or empty tag, in order,
// and stops at the first that is not.
template <typename Visit>
void ForEachAttribute(const UnitView& view, const Markup& tag, Visit visit);

// The ASCII text of units [begin, end) with the five predefined entities and character
// references below 0x80 resolved; any other unit becomes 0x80, so that it never equals an ASCII
// name or namespace.
std::string NarrowText(const UnitView& view, size_t begin, size_t end);

// True when the units [begin, end) are the ASCII text `ascii`.
bool UnitsEqual(const UnitView& view, size_t begin, size_t end, std::string_view ascii);

// Appends the ASCII text `ascii` to `out` as code units of `form`.
void AppendAscii(std::string& out, std::string_view ascii, UnicodeForm form);

// ---- implementation of the template ----

bool IsXmlBlank(uint32_t unit);
// The offset after the attribute that begins at `at` (its name), or npos when none is there.
size_t ReadAttribute(const UnitView& view, size_t at, size_t limit, Attribute& attribute);

template <typename Visit>
void ForEachAttribute(const UnitView& view, const Markup& tag, Visit visit) {
  const size_t w = view.width();
  const size_t limit = tag.end - (tag.kind == MarkupKind::kEmptyTag ? 2 * w : w);
  size_t at = tag.nameEnd;
  for (;;) {
    while (at < limit && IsXmlBlank(view.At(at))) at += w;
    if (at >= limit) return;
    Attribute attribute;
    const size_t next = ReadAttribute(view, at, limit, attribute);
    if (next == std::string_view::npos) return;
    visit(attribute);
    at = next;
  }
}

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_MARKUP_H_

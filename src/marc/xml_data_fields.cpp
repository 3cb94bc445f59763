// One pass over the record's markup, keeping the depth below the record element.
#include "marc/xml_data_fields.h"

#include "marc/xml_markup.h"

namespace udcsplit::marc {
namespace {

constexpr size_t kNone = std::string_view::npos;

bool HasLocalName(const UnitView& view, const Markup& tag, std::string_view local) {
  const QualifiedName name = SplitName(view, tag.nameBegin, tag.nameEnd);
  return UnitsEqual(view, name.localBegin, name.localEnd, local);
}

// The value range of the attribute `name` of a start or empty tag; false when it has none.
bool FindAttribute(const UnitView& view, const Markup& tag, std::string_view name, size_t& begin,
                   size_t& end) {
  bool found = false;
  ForEachAttribute(view, tag, [&](const Attribute& a) {
    if (found || !UnitsEqual(view, a.begin, a.nameEnd, name)) return;
    found = true;
    begin = a.valueBegin;
    end = a.valueEnd;
  });
  return found;
}

// Where the blanks that end the text [from, to) begin: `to` when the text is not all blanks,
// since then it is no indentation.
size_t BlanksBefore(const UnitView& view, size_t from, size_t to) {
  for (size_t at = from; at < to; at += view.width()) {
    if (!IsXmlBlank(view.At(at))) return to;
  }
  return from;
}

XmlSubfield StartSubfield(const UnitView& view, const Markup& tag, size_t textFrom) {
  XmlSubfield subfield;
  subfield.blanksBegin = BlanksBefore(view, textFrom, tag.begin);
  subfield.begin = tag.begin;
  subfield.startTagEnd = tag.end;
  subfield.endTagBegin = tag.end;
  subfield.end = tag.end;
  if (FindAttribute(view, tag, "code", subfield.codeBegin, subfield.codeEnd)) {
    const std::string code = NarrowText(view, subfield.codeBegin, subfield.codeEnd);
    if (code.size() == 1 && static_cast<unsigned char>(code[0]) < 0x80) subfield.code = code[0];
  }
  return subfield;
}

}  // namespace

bool FindDataFields(std::string_view record, UnicodeForm form, std::vector<XmlDataField>& fields) {
  fields.clear();
  const UnitView view(record, form);
  Markup markup;
  if (!ReadMarkup(view, 0, markup) || markup.kind != MarkupKind::kStartTag) return false;
  // 1 inside the record, 2 inside one of its children, 3 inside a subfield.
  int depth = 1;
  XmlDataField* field = nullptr;
  size_t textFrom = markup.end;
  for (size_t at = markup.end;;) {
    const size_t open = view.Find(at, '<');
    if (open == kNone || !ReadMarkup(view, open, markup)) return false;
    at = markup.end;
    const bool start = markup.kind == MarkupKind::kStartTag;
    const bool empty = markup.kind == MarkupKind::kEmptyTag;
    if ((start || empty) && depth == 1 && HasLocalName(view, markup, "datafield")) {
      XmlDataField& added = fields.emplace_back();
      size_t begin = 0, end = 0;
      if (FindAttribute(view, markup, "tag", begin, end)) added.tag = NarrowText(view, begin, end);
      added.begin = markup.begin;
      added.end = markup.end;
      field = empty ? nullptr : &added;
    } else if ((start || empty) && depth == 2 && field != nullptr &&
               HasLocalName(view, markup, "subfield")) {
      field->subfields.push_back(StartSubfield(view, markup, textFrom));
    } else if (markup.kind == MarkupKind::kEndTag) {
      if (depth == 1) return true;  // the record's own end tag
      if (depth == 3 && field != nullptr && !field->subfields.empty()) {
        field->subfields.back().endTagBegin = markup.begin;
        field->subfields.back().end = markup.end;
      } else if (depth == 2 && field != nullptr) {
        field->end = markup.end;
        field = nullptr;
      }
      --depth;
    }
    if (start) ++depth;
    textFrom = markup.end;
  }
}

}  // namespace udcsplit::marc

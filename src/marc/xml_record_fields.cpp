// A walk over the record element's children, each field's bytes appended to one buffer.
#include "marc/xml_record_fields.h"

#include <string_view>

namespace udcsplit::marc {
namespace {

std::string_view Name(const xmlNode* node) { return reinterpret_cast<const char*>(node->name); }

// The text of the node's direct text children (CDATA sections among them, as the parse reads
// them), as a field's or subfield's value.
void AppendText(const xmlNode* node, std::string& out) {
  for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE && child->content != nullptr) {
      out += reinterpret_cast<const char*>(child->content);
    }
  }
}

// The value of the attribute `name` of `node`, and whether it has one.
bool Attribute(const xmlNode* node, std::string_view name, std::string& value) {
  for (const xmlAttr* a = node->properties; a != nullptr; a = a->next) {
    if (reinterpret_cast<const char*>(a->name) != name) continue;
    value.clear();
    for (const xmlNode* text = a->children; text != nullptr; text = text->next) {
      if (text->content != nullptr) value += reinterpret_cast<const char*>(text->content);
    }
    return true;
  }
  return false;
}

bool IsTag(std::string_view tag) {
  if (tag.size() != 3) return false;
  for (const char c : tag) {
    if (!IsAsciiDigit(c) && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z')) return false;
  }
  return true;
}

// Where each field's tag and data stand in the buffer while it grows.
struct Span {
  size_t tag, data, end;
};

// A subfield's text, and where a comment or processing instruction stands in it.
void AppendSubfieldText(const xmlNode* sub, InnerMarkup at, XmlFields& out) {
  const size_t start = out.bytes.size();
  for (const xmlNode* child = sub->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE && child->content != nullptr) {
      out.bytes += reinterpret_cast<const char*>(child->content);
    } else if (child->type == XML_COMMENT_NODE || child->type == XML_PI_NODE) {
      at.offset = out.bytes.size() - start;
      out.innerMarkup.push_back(at);
    }
  }
}

bool AppendDataField(const xmlNode* field, size_t index, XmlFields& out, std::string& scratch) {
  std::string& bytes = out.bytes;
  // An indicator is one byte; a missing one is blank, as in MARC.
  for (const std::string_view ind : {"ind1", "ind2"}) {
    bytes += Attribute(field, ind, scratch) && !scratch.empty() ? scratch[0] : ' ';
  }
  size_t ordinal = 0;
  for (const xmlNode* sub = field->children; sub != nullptr; sub = sub->next) {
    if (sub->type != XML_ELEMENT_NODE || Name(sub) != "subfield") continue;
    if (!Attribute(sub, "code", scratch) || scratch.empty()) return false;
    bytes += kSubfieldStart;
    bytes += scratch;
    AppendSubfieldText(sub, {index, ordinal++, 0}, out);
  }
  return true;
}

}  // namespace

RecordFault ReadXmlFields(const xmlNode* record, XmlFields& out) {
  out.bytes.clear();
  out.fields.clear();
  out.innerMarkup.clear();
  std::vector<Span> spans;
  std::string tag;
  bool leader = false;
  for (const xmlNode* node = record->children; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string_view name = Name(node);
    if (name == "leader") {
      leader = true;
      continue;
    }
    const bool control = name == "controlfield";
    if (!control && name != "datafield") continue;
    if (!Attribute(node, "tag", tag) || !IsTag(tag)) return RecordFault::kBrokenXml;
    Span span{out.bytes.size(), 0, 0};
    out.bytes += tag;
    span.data = out.bytes.size();
    if (control) {
      AppendText(node, out.bytes);
    } else if (!AppendDataField(node, spans.size(), out, tag)) {
      return RecordFault::kBrokenXml;
    }
    span.end = out.bytes.size();
    spans.push_back(span);
  }
  if (!leader) return RecordFault::kBrokenXml;
  const std::string_view bytes = out.bytes;
  out.fields.reserve(spans.size());
  for (const Span& s : spans) {
    out.fields.push_back({bytes.substr(s.tag, 3), bytes.substr(s.data, s.end - s.data)});
  }
  return RecordFault::kNone;
}

}  // namespace udcsplit::marc

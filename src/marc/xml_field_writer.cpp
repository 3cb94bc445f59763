// The new subfield elements built from the bytes of the $a element, their text converted a
// character at a time where the encoding may lack one.
#include "marc/xml_field_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "marc/xml_markup.h"

namespace udcsplit::marc {
namespace {

// The length of the UTF-8 sequence that begins with `lead` (1 for a byte that begins none).
size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

uint32_t CodePoint(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) return lead;
  uint32_t value = lead & (0x7Fu >> sequence.size());
  for (size_t k = 1; k < sequence.size(); ++k) {
    value = (value << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3Fu);
  }
  return value;
}

}  // namespace

XmlTextEncoder::XmlTextEncoder(std::string_view encoding, UnicodeForm form)
    : form_(form), charset_(Charset::Open(encoding)) {}

void XmlTextEncoder::AppendAscii(std::string_view ascii, std::string& out) const {
  marc::AppendAscii(out, ascii, form_);
}

void XmlTextEncoder::AppendText(std::string_view utf8, std::string& out) {
  escaped_.clear();
  for (const char c : utf8) {
    if (c == '&') {
      escaped_ += "&amp;";
    } else if (c == '<') {
      escaped_ += "&lt;";
    } else if (c == '>') {
      escaped_ += "&gt;";
    } else {
      escaped_ += c;
    }
  }
  // UTF-16 and UTF-32 hold every character; so does UTF-8, where the text is already.
  if (CodeUnitWidth(form_) > 1 && charset_->FromUtf8(escaped_, converted_)) {
    out += converted_;
    return;
  }
  for (size_t at = 0; at < escaped_.size();) {
    const size_t length = std::min(SequenceLength(escaped_[at]), escaped_.size() - at);
    const std::string_view sequence = std::string_view(escaped_).substr(at, length);
    at += length;
    // The document's set is ASCII-compatible, as its markup is.
    if (static_cast<unsigned char>(sequence[0]) < 0x80) {
      out += sequence;
      continue;
    }
    // A converter may drop a character it has no byte for: only one that reads back is taken.
    if (charset_->FromUtf8(sequence, converted_) && !converted_.empty() &&
        charset_->ToUtf8(converted_, readBack_) && readBack_ == sequence) {
      out += converted_;
      continue;
    }
    char reference[16];
    std::snprintf(reference, sizeof reference, "&#x%X;", CodePoint(sequence));
    AppendAscii(reference, out);
  }
}

bool RewriteXmlField(std::string_view record, const XmlDataField& field,
                     const std::vector<std::string>& parts, XmlTextEncoder& encoder,
                     std::string& element) {
  const XmlSubfield* a = nullptr;
  for (const XmlSubfield& subfield : field.subfields) {
    if (subfield.code == 'a') {
      a = &subfield;
      break;
    }
  }
  // An empty element (<subfield code="a"/>) has no end tag to give the new ones.
  if (a == nullptr || a->endTagBegin == a->end) return false;
  const auto bytes = [&](size_t begin, size_t end) { return record.substr(begin, end - begin); };
  element.clear();
  size_t copied = field.begin;
  for (const XmlSubfield& subfield : field.subfields) {
    if (&subfield == a) {
      element += bytes(copied, subfield.blanksBegin);
      for (size_t k = 0; k < parts.size(); ++k) {
        element += bytes(subfield.blanksBegin, subfield.begin);
        element += bytes(subfield.begin, subfield.codeBegin);
        encoder.AppendAscii(k == 0 ? "a" : "x", element);
        element += bytes(subfield.codeEnd, subfield.startTagEnd);
        encoder.AppendText(parts[k], element);
        element += bytes(subfield.endTagBegin, subfield.end);
      }
      copied = subfield.end;
    } else if (subfield.code == 'x') {
      element += bytes(copied, subfield.blanksBegin);
      copied = subfield.end;
    }
  }
  element += bytes(copied, field.end);
  return true;
}

}  // namespace udcsplit::marc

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

namespace {

// Where each subfield's text begins in the field's notation (the first $a's, then every $x's, as
// UdcNotation joins them), with its length; npos for a subfield outside the notation.
std::vector<std::pair<size_t, size_t>> NotationRanges(std::string_view data) {
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t aLength = 0;
  bool haveA = false;
  ForEachSubfield(data.substr(2), [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      aLength = value.size();
    }
  });
  size_t xAt = aLength;
  haveA = false;
  ForEachSubfield(data.substr(2), [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      ranges.emplace_back(0, value.size());
    } else if (code == 'x') {
      ranges.emplace_back(xAt, value.size());
      xAt += value.size();
    } else {
      ranges.emplace_back(std::string_view::npos, 0);
    }
  });
  return ranges;
}

// The comments and processing instructions in the text of the subfield element `sub`; false
// when an element stands in it, whose markup the record's parse does not place in its text.
bool MarkupIn(const UnitView& view, const XmlSubfield& sub, std::vector<Markup>& found) {
  found.clear();
  for (size_t at = view.Find(sub.startTagEnd, '<');
       at != std::string_view::npos && at < sub.endTagBegin; at = view.Find(at, '<')) {
    Markup markup;
    if (!ReadMarkup(view, at, markup)) return false;
    if (markup.kind == MarkupKind::kStartTag || markup.kind == MarkupKind::kEmptyTag) {
      return false;
    }
    if (markup.kind == MarkupKind::kComment || markup.kind == MarkupKind::kProcessing) {
      found.push_back(markup);
    }
    at = markup.end;
  }
  return true;
}

}  // namespace

bool PlaceInnerMarkup(std::string_view record, const XmlDataField& field, std::string_view data,
                      const std::vector<InnerMarkup>& inner, const std::vector<std::string>& parts,
                      UnicodeForm form, std::vector<PlacedMarkup>& placed) {
  placed.clear();
  if (inner.empty()) return true;
  const std::vector<std::pair<size_t, size_t>> ranges = NotationRanges(data);
  if (ranges.size() != field.subfields.size()) return false;
  const UnitView view(record, form);
  size_t taken = 0;  // of the markup found in the subfield of the last note
  size_t lastSubfield = std::string_view::npos;
  std::vector<Markup> found;
  for (const InnerMarkup& note : inner) {
    if (note.subfield >= ranges.size()) return false;
    if (note.subfield != lastSubfield) {
      if (!MarkupIn(view, field.subfields[note.subfield], found)) return false;
      lastSubfield = note.subfield;
      taken = 0;
    }
    if (taken == found.size()) return false;
    const Markup& markup = found[taken++];
    const auto [begin, length] = ranges[note.subfield];
    if (begin == std::string_view::npos) continue;  // a subfield that stays as it was
    const size_t at = begin + note.offset;
    // The first part inside that subfield that reaches its place.
    size_t start = 0;
    size_t part = 0;
    while (part + 1 < parts.size() && (start < begin || start + parts[part].size() < at)) {
      start += parts[part].size();
      ++part;
    }
    placed.push_back({part, at - std::min(at, start), markup.begin, markup.end});
  }
  std::stable_sort(placed.begin(), placed.end(), [](const PlacedMarkup& a, const PlacedMarkup& b) {
    return a.part != b.part ? a.part < b.part : a.offset < b.offset;
  });
  return true;
}

bool RewriteXmlField(std::string_view record, const XmlDataField& field,
                     const std::vector<std::string>& parts, const std::vector<PlacedMarkup>& placed,
                     XmlTextEncoder& encoder, std::string& element) {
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
        size_t at = 0;
        for (const PlacedMarkup& markup : placed) {
          if (markup.part != k) continue;
          encoder.AppendText(std::string_view(parts[k]).substr(at, markup.offset - at), element);
          element += bytes(markup.begin, markup.end);
          at = markup.offset;
        }
        encoder.AppendText(std::string_view(parts[k]).substr(at), element);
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

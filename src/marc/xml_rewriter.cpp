// The record's 080 elements matched to its fields, and each rewritten one put in place of the old.
#include "marc/xml_rewriter.h"

#include <algorithm>
#include <iterator>

#include "marc/udc_field.h"
#include "marc/xml_data_fields.h"

namespace udcsplit::marc {
namespace {

// The codes of a data field's subfields, in order.
std::string SubfieldCodes(std::string_view data) {
  std::string codes;
  if (data.size() < 2) return codes;
  ForEachSubfield(data.substr(2), [&](char code, std::string_view) { codes += code; });
  return codes;
}

std::string SubfieldCodes(const XmlDataField& field) {
  std::string codes;
  for (const XmlSubfield& subfield : field.subfields) codes += subfield.code;
  return codes;
}

// The record's 080 data field elements, one for each 080 field of `parsed` in the same order,
// with the same subfields; of them, those of its UDC lines in `matched`. False when they do not
// match so.
bool MatchUdcElements(const std::vector<XmlDataField>& elements, const ParsedRecord& parsed,
                      std::vector<const XmlDataField*>& matched) {
  matched.clear();
  const auto isUdc = [](const XmlDataField& e) { return e.tag == kMarc21UdcTag; };
  auto element = std::find_if(elements.begin(), elements.end(), isUdc);
  auto line = parsed.udcFields.begin();
  for (size_t k = 0; k < parsed.fields.size(); ++k) {
    const Field& field = parsed.fields[k];
    if (field.tag != kMarc21UdcTag) continue;
    if (element == elements.end() || SubfieldCodes(field.data) != SubfieldCodes(*element)) {
      return false;
    }
    if (line != parsed.udcFields.end() && *line == k) {
      matched.push_back(&*element);
      ++line;
    }
    element = std::find_if(std::next(element), elements.end(), isUdc);
  }
  return element == elements.end();
}

}  // namespace

XmlTextEncoder& XmlRewriter::EncoderFor(const RecordToRewrite& record) {
  std::string key(record.encoding);
  key += static_cast<char>(record.form);
  std::unique_ptr<XmlTextEncoder>& encoder = encoders_[key];
  if (encoder == nullptr) {
    encoder = std::make_unique<XmlTextEncoder>(record.encoding, record.form);
  }
  return *encoder;
}

bool XmlRewriter::Rewrite(const RecordToRewrite& record, std::vector<FieldPlan>& plans,
                          std::string& out) {
  // No limit of ISO 2709 holds for a record read and written as MARCXML.
  if (!AnyRewritten(plans)) return false;
  XmlTextEncoder& encoder = EncoderFor(record);
  if (!encoder.usable()) {
    KeepAll(plans, KeptReason::kEncoding);
    return false;
  }
  std::vector<XmlDataField> elements;
  std::vector<const XmlDataField*> udc;
  if (!FindDataFields(record.raw, record.form, elements) ||
      !MatchUdcElements(elements, record.parsed, udc)) {
    KeepAll(plans, KeptReason::kMarkup);
    return false;
  }
  out.clear();
  size_t copied = 0;
  std::string element;
  std::vector<InnerMarkup> inner;
  std::vector<PlacedMarkup> placed;
  for (size_t k = 0; k < plans.size(); ++k) {
    FieldPlan& plan = plans[k];
    if (plan.data.empty()) continue;
    inner.clear();
    for (const InnerMarkup& markup : record.parsed.innerMarkup) {
      if (markup.field == plan.field) inner.push_back(markup);
    }
    if (!PlaceInnerMarkup(record.raw, *udc[k], record.parsed.fields[plan.field].data, inner,
                          plan.utf8, record.form, placed) ||
        !RewriteXmlField(record.raw, *udc[k], plan.utf8, placed, encoder, element)) {
      plan.data.clear();
      plan.kept = KeptReason::kMarkup;
      continue;
    }
    out.append(record.raw, copied, udc[k]->begin - copied);
    out += element;
    copied = udc[k]->end;
  }
  if (copied == 0) return false;
  out.append(record.raw, copied);
  return true;
}

}  // namespace udcsplit::marc

// The clean split of a field, checked against its bytes and its subfields.
#include "marc/field_plan.h"

#include "marc/iso2709.h"
#include "marc/udc_field.h"

namespace udcsplit::marc {
namespace {

// The field with its first $a replaced by `parts` ($a, $x ...) and its $x dropped; the other
// subfields, and anything before the first, stay where they were.
std::string RewrittenField(std::string_view data, const std::vector<std::string>& parts) {
  std::string field(data.substr(0, 2));
  const std::string_view subfields = data.substr(2);
  const size_t first = subfields.find(kSubfieldStart);
  field += subfields.substr(0, first == std::string_view::npos ? subfields.size() : first);
  bool haveA = false;
  ForEachSubfield(subfields, [&](char code, std::string_view value) {
    if (code == 'a' && !haveA) {
      haveA = true;
      for (size_t k = 0; k < parts.size(); ++k) {
        field += kSubfieldStart;
        field += k == 0 ? 'a' : 'x';
        field += parts[k];
      }
    } else if (code != 'x') {
      field += kSubfieldStart;
      field += code;
      field += value;
    }
  });
  return field;
}

}  // namespace

FieldPlan PlanUdcField(std::string_view data, int64_t line, const LineResult* result,
                       bool normalized, Charset& charset, size_t maxField) {
  FieldPlan plan;
  plan.line = line;
  if (result == nullptr || result->components.empty()) return plan;
  std::string joined;
  for (size_t k = 0; k < result->components.size(); ++k) {
    const LineResult::Component& c = result->components[k];
    if (c.file != RecordFile::kProcessed) return plan;
    if ((k == 0) != (c.kind == ComponentKind::kMain)) return plan;
    joined += c.text;
  }
  if (joined != result->notation) return plan;
  if (normalized) {
    plan.kept = KeptReason::kNormalized;
    return plan;
  }
  // Back in the record's own set, the parts must give the field's bytes again.
  std::string rawJoined;
  for (const LineResult::Component& c : result->components) {
    plan.utf8.push_back(c.text);
    plan.parts.emplace_back();
    if (!charset.FromUtf8(c.text, plan.parts.back())) return plan;
    rawJoined += plan.parts.back();
  }
  std::string notation;
  UdcNotation(kMarc21UdcTag, data.substr(2), notation);
  if (rawJoined != notation) return plan;
  if (!PartsRefineSubfields(data.substr(2), plan.parts)) {
    plan.kept = KeptReason::kJoinsSubfields;
    return plan;
  }
  std::string rewritten = RewrittenField(data, plan.parts);
  if (rewritten == data) return plan;
  if (rewritten.size() + 1 > maxField) {
    plan.kept = KeptReason::kTooLong;
    return plan;
  }
  plan.data = std::move(rewritten);
  return plan;
}

}  // namespace udcsplit::marc

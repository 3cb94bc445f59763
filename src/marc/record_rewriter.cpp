// The choice of the rewriter, and the rules that both formats share.
#include "marc/record_rewriter.h"

#include <algorithm>

#include "marc/iso_rewriter.h"
#include "marc/xml_rewriter.h"

namespace udcsplit::marc {

std::unique_ptr<RecordRewriter> MakeRecordRewriter(InputFormat format) {
  if (format == InputFormat::kMarcXml) return std::make_unique<XmlRewriter>();
  return std::make_unique<IsoRewriter>();
}

void KeepAll(std::vector<FieldPlan>& plans, KeptReason reason) {
  for (FieldPlan& plan : plans) {
    if (plan.data.empty()) continue;
    plan.data.clear();
    plan.kept = reason;
  }
}

bool AnyRewritten(const std::vector<FieldPlan>& plans) {
  return std::any_of(plans.begin(), plans.end(),
                     [](const FieldPlan& plan) { return !plan.data.empty(); });
}

bool FitsTheLimits(const ParsedRecord& parsed, std::vector<FieldPlan>& plans, size_t limit) {
  size_t size = parsed.bytes.size();
  bool any = false;
  for (const FieldPlan& plan : plans) {
    if (plan.data.empty()) continue;
    size = size + plan.data.size() - parsed.fields[plan.field].data.size();
    any = true;
  }
  if (!any) return false;
  if (size <= limit) return true;
  KeepAll(plans, KeptReason::kTooLong);
  return false;
}

}  // namespace udcsplit::marc

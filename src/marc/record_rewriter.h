// How a record with clean splits is written back, one implementation per input format behind one
// interface, chosen once for the run: an ISO 2709 record built anew through yaz
// (iso_rewriter), a MARCXML record with its rewritten elements put in place of the old ones
// (xml_rewriter).
#ifndef UDCSPLIT_MARC_RECORD_REWRITER_H_
#define UDCSPLIT_MARC_RECORD_REWRITER_H_

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/input_format.h"
#include "marc/byte_order_mark.h"
#include "marc/field_plan.h"
#include "marc/kept_field.h"
#include "marc/parsed_record.h"

namespace udcsplit::marc {

// A record as the writer holds it: its bytes in the input, and as the line source read it.
struct RecordToRewrite {
  std::string_view raw;
  const ParsedRecord& parsed;
  // A MARCXML record: the document's encoding, and the form of its code units.
  std::string_view encoding;
  UnicodeForm form = UnicodeForm::kUnknown;
};

class RecordRewriter {
 public:
  virtual ~RecordRewriter() = default;
  // The record rewritten as `plans` say (one per UDC line, in order), or false when it stays as
  // it came; a plan that cannot be carried out is kept, its reason set.
  virtual bool Rewrite(const RecordToRewrite& record, std::vector<FieldPlan>& plans,
                       std::string& out) = 0;
  // The largest field the format writes, its terminator counted.
  virtual size_t MaxFieldLength() const = 0;
};

// The rewriter of records in `format` (kIso2709 or kMarcXml).
std::unique_ptr<RecordRewriter> MakeRecordRewriter(InputFormat format);

// Every plan that would rewrite its field kept as it is, for `reason`.
void KeepAll(std::vector<FieldPlan>& plans, KeptReason reason);

// True when a plan rewrites its field.
bool AnyRewritten(const std::vector<FieldPlan>& plans);

// False when no plan rewrites its field, or, every such plan kept (kTooLong), when the record
// rewritten would pass `limit` bytes in ISO 2709.
bool FitsTheLimits(const ParsedRecord& parsed, std::vector<FieldPlan>& plans, size_t limit);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_RECORD_REWRITER_H_

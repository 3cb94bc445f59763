// An ISO 2709 record written back: built anew by yaz from its fields, the rewritten ones put in,
// its lengths and base address computed again.
#ifndef UDCSPLIT_MARC_ISO_REWRITER_H_
#define UDCSPLIT_MARC_ISO_REWRITER_H_

#include <string>
#include <vector>

#include "marc/record_rewriter.h"

namespace udcsplit::marc {

class IsoRewriter : public RecordRewriter {
 public:
  IsoRewriter();
  ~IsoRewriter() override;
  IsoRewriter(const IsoRewriter&) = delete;
  IsoRewriter& operator=(const IsoRewriter&) = delete;

  // False too when yaz's record does not hold every other field as it was.
  bool Rewrite(const RecordToRewrite& record, std::vector<FieldPlan>& plans,
               std::string& out) override;
  size_t MaxFieldLength() const override { return kMaxFieldLength; }

 private:
  void* yaz_;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_ISO_REWRITER_H_

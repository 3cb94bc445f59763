// A MARCXML record written back: every byte kept but those of its rewritten datafield elements,
// which take the prefix, namespace, indentation and encoding of the elements they replace (a
// character the encoding lacks as a character reference).
#ifndef UDCSPLIT_MARC_XML_REWRITER_H_
#define UDCSPLIT_MARC_XML_REWRITER_H_

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "marc/record_rewriter.h"
#include "marc/xml_field_writer.h"

namespace udcsplit::marc {

class XmlRewriter : public RecordRewriter {
 public:
  // Keeps the plans for kEncoding when no converter writes the document's encoding, and for
  // kMarkup when a field's element is not where the record's fields say.
  bool Rewrite(const RecordToRewrite& record, std::vector<FieldPlan>& plans,
               std::string& out) override;
  // MARCXML sets no limit on a field.
  size_t MaxFieldLength() const override { return SIZE_MAX; }

 private:
  XmlTextEncoder& EncoderFor(const RecordToRewrite& record);

  std::map<std::string, std::unique_ptr<XmlTextEncoder>> encoders_;  // by encoding and form
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_REWRITER_H_

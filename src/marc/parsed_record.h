// One ISO 2709 record as the line source read it, handed with its lines to the records written
// back: its bytes, its fields in directory order, and which of them became the record's lines,
// so that the writer neither reads the directory again nor decides again which fields are UDC
// lines (a second rule that drifted from the first would put a split into the wrong field).
#ifndef UDCSPLIT_MARC_PARSED_RECORD_H_
#define UDCSPLIT_MARC_PARSED_RECORD_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marc/iso2709.h"

namespace udcsplit::marc {

struct ParsedRecord {
  // ISO 2709: leader to record terminator, its length stated right; MARCXML: its fields' bytes.
  std::string bytes;
  std::vector<Field> fields;             // views into `bytes`, in directory order
  std::vector<size_t> udcFields;         // the indices of the fields that are lines, in line order
  std::vector<InnerMarkup> innerMarkup;  // of a MARCXML record, in document order

  // A copy of `bytes` and of its `fields` (views into `bytes`), on the heap so that the views
  // stay valid wherever the record is handed.
  static std::unique_ptr<const ParsedRecord> Copy(std::string_view bytes,
                                                  const std::vector<Field>& fields,
                                                  std::vector<size_t> udcFields,
                                                  std::vector<InnerMarkup> innerMarkup = {}) {
    auto record = std::make_unique<ParsedRecord>();
    record->bytes.assign(bytes);
    const std::string_view copy = record->bytes;
    record->fields.reserve(fields.size());
    for (const Field& field : fields) {
      record->fields.push_back(
          {copy.substr(static_cast<size_t>(field.tag.data() - bytes.data()), field.tag.size()),
           copy.substr(static_cast<size_t>(field.data.data() - bytes.data()), field.data.size())});
    }
    record->udcFields = std::move(udcFields);
    record->innerMarkup = std::move(innerMarkup);
    return record;
  }
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_PARSED_RECORD_H_

// The fields of one MARCXML record as the reader took them from libxml2's tree
// (xml_record_fields): each field's data in the bytes that ISO 2709 gives it (two indicators,
// then for every subfield its delimiter, code and text; a control field's text alone), so that
// the records of both formats are read alike.
#ifndef UDCSPLIT_MARC_XML_FIELDS_H_
#define UDCSPLIT_MARC_XML_FIELDS_H_

#include <string>
#include <vector>

#include "marc/iso2709.h"

namespace udcsplit::marc {

struct XmlFields {
  std::string bytes;                     // every field's tag and data, one after the other
  std::vector<Field> fields;             // views into `bytes`, in document order
  std::vector<InnerMarkup> innerMarkup;  // comments and instructions in subfields' text
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_FIELDS_H_

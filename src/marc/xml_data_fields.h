// The data fields of one MARCXML record element, found in its raw bytes in whatever form the
// document is written, for writing a field back in place: where each datafield element and each
// of its subfield elements begins and ends, and the blanks before each subfield, so that a new
// subfield can be indented as the one it stands beside. Only markup is read; the text of the
// fields comes from the record as the reader parsed it.
#ifndef UDCSPLIT_MARC_XML_DATA_FIELDS_H_
#define UDCSPLIT_MARC_XML_DATA_FIELDS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "marc/byte_order_mark.h"

namespace udcsplit::marc {

// Positions are byte offsets into the record element.
struct XmlSubfield {
  size_t blanksBegin = 0;  // of the blanks before it; `begin` when none stand there
  size_t begin = 0;        // of its start tag
  size_t startTagEnd = 0;
  size_t endTagBegin = 0;  // `end` for an empty element
  size_t end = 0;
  size_t codeBegin = 0, codeEnd = 0;  // the value of its code attribute
  char code = '\0';                   // that value when it is one ASCII letter or digit
};

struct XmlDataField {
  std::string tag;  // the tag attribute's value, as ASCII
  size_t begin = 0, end = 0;
  std::vector<XmlSubfield> subfields;
};

// The datafield elements that are children of the record element `record` (one record chunk of
// the reader, in `form`), in document order, with their subfield elements; comments, CDATA
// sections and processing instructions are passed over. False when the markup does not nest as
// a record's (an end tag out of place, a construct cut off).
bool FindDataFields(std::string_view record, UnicodeForm form, std::vector<XmlDataField>& fields);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_DATA_FIELDS_H_

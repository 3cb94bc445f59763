// The fields of one parsed MARCXML record element, read from the tree that libxml2 built: each
// field's data in the bytes that ISO 2709 gives it (two indicators, then for every subfield its
// delimiter, code and text; a control field's text alone), so that the records of both formats
// are read alike, and no limit of ISO 2709 (a field's 9,999 bytes, a record's 99,999) applies.
#ifndef UDCSPLIT_MARC_XML_RECORD_FIELDS_H_
#define UDCSPLIT_MARC_XML_RECORD_FIELDS_H_

#include <string>
#include <vector>

#include "marc/iso2709.h"
#include "marc/record_fault.h"

// libxml2's element node, as its headers declare it.
struct _xmlNode;

namespace udcsplit::marc {

struct XmlFields {
  std::string bytes;          // every field's tag and data, one after the other
  std::vector<Field> fields;  // views into `bytes`, in document order
};

// Reads the leader, control field and data field children of the record element `record`, their
// text in UTF-8, into `out`. Elements of other names, and other attributes, are passed over.
// Returns kBrokenXml for a record that is not MARC: no leader, a field without a tag of three
// letters or digits, or a subfield without a code.
RecordFault ReadXmlFields(const _xmlNode* record, XmlFields& out);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_RECORD_FIELDS_H_

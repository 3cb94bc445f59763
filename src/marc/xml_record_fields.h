// The fields of one parsed MARCXML record element, read from the tree that libxml2 built, never
// through an ISO 2709 image, so that no limit of ISO 2709 (a field's 9,999 bytes, a record's
// 99,999) applies. Only sources built with the libraries' headers include it.
#ifndef UDCSPLIT_MARC_XML_RECORD_FIELDS_H_
#define UDCSPLIT_MARC_XML_RECORD_FIELDS_H_

#include "marc/record_fault.h"
#include "marc/xml_fields.h"
#include "marc/yaz_library.h"

namespace udcsplit::marc {

// Reads the leader, control field and data field children of the record element `record`, their
// text in UTF-8, into `out`. Elements of other names, and other attributes, are passed over.
// Returns kBrokenXml for a record that is not MARC: no leader, a field without a tag of three
// letters or digits, or a subfield without a code.
RecordFault ReadXmlFields(const xmlNode* record, XmlFields& out);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_RECORD_FIELDS_H_

// One parsed MARCXML record element turned into ISO 2709 by yaz, for the readers of MARCXML. Only
// sources built with the libraries' headers include it.
#ifndef UDCSPLIT_MARC_XML_RECORD_ISO_H_
#define UDCSPLIT_MARC_XML_RECORD_ISO_H_

#include <string>

#include "marc/record_fault.h"
#include "marc/yaz_library.h"

namespace udcsplit::marc {

// Writes the record element `record` in ISO 2709, its text in UTF-8, into `iso`, through the yaz
// record `mt`; a leader shorter than 24 bytes is padded with blanks (in the tree). Returns
// RecordFault::kBrokenXml when yaz cannot read it.
RecordFault RecordElementToIso(xmlNode* record, yaz_marc_t mt, std::string& iso);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_RECORD_ISO_H_

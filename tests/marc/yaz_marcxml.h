// One parsed MARCXML record element turned into ISO 2709 by yaz: the independent reader that the
// MARC tests hold the program's own reading of MARCXML against (only they are built with the
// libraries' headers).
#ifndef UDCSPLIT_TESTS_MARC_YAZ_MARCXML_H_
#define UDCSPLIT_TESTS_MARC_YAZ_MARCXML_H_

#include <cstring>
#include <string>

#include "marc/iso2709.h"
#include "marc/record_fault.h"
#include "marc/yaz_library.h"

namespace udcsplit::testing {

// Writes the record element `record` in ISO 2709, its text in UTF-8, into `iso`, through the yaz
// record `mt`; a leader shorter than 24 bytes is padded with blanks (in the tree), as yaz refuses
// one. Returns RecordFault::kBrokenXml when yaz cannot read it.
inline marc::RecordFault RecordElementToIso(xmlNode* record, yaz_marc_t mt, std::string& iso) {
  const marc::YazLibrary& x = marc::LoadedYaz();
  for (xmlNode* child = record->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE ||
        std::strcmp(reinterpret_cast<const char*>(child->name), "leader") != 0) {
      continue;
    }
    xmlChar* content = x.xmlNodeGetContent(child);
    std::string leader = content == nullptr ? "" : reinterpret_cast<const char*>(content);
    x.xmlFreeFunction(content);
    if (leader.size() < marc::kLeaderLength) {
      leader.resize(marc::kLeaderLength, ' ');
      x.xmlNodeSetContent(child, reinterpret_cast<const xmlChar*>(leader.c_str()));
    }
    break;
  }
  if (x.yaz_marc_read_xml(mt, record) != 0) return marc::RecordFault::kBrokenXml;
  WRBUF out = x.wrbuf_alloc();
  const int written = x.yaz_marc_write_iso2709(mt, out);
  iso.assign(wrbuf_buf(out), wrbuf_len(out));
  x.wrbuf_destroy(out);
  return written == 0 ? marc::RecordFault::kNone : marc::RecordFault::kBrokenXml;
}

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_MARC_YAZ_MARCXML_H_

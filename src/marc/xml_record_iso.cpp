// A parsed record element given to yaz, which writes it in ISO 2709.
#include "marc/xml_record_iso.h"

#include <cstring>

#include "marc/iso2709.h"

namespace udcsplit::marc {
namespace {

// The search starts with `node` itself, so a caller moves on by passing `child->next`; passing
// `child` again would return the same element forever.
xmlNode* FirstElement(xmlNode* node) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) return node;
  }
  return nullptr;
}

// yaz refuses a leader shorter than 24 bytes, which some exports write.
void PadLeader(xmlNode* record) {
  for (xmlNode* child = FirstElement(record->children); child != nullptr;
       child = FirstElement(child->next)) {
    // libxml2 keeps a prefix apart from `name`, so a prefixed leader matches too.
    if (std::strcmp(reinterpret_cast<const char*>(child->name), "leader") != 0) continue;
    xmlChar* content = LoadedYaz().xmlNodeGetContent(child);
    std::string leader = content == nullptr ? "" : reinterpret_cast<const char*>(content);
    LoadedYaz().xmlFreeFunction(content);
    if (leader.size() < kLeaderLength) {
      // A 20-byte leader gains four blanks at its end, and a missing or empty text becomes 24
      // blanks; a longer one stays as it is.
      leader.resize(kLeaderLength, ' ');
      LoadedYaz().xmlNodeSetContent(child, reinterpret_cast<const xmlChar*>(leader.c_str()));
    }
    return;
  }
}

}  // namespace

// When reading fails, `iso` keeps its earlier content; when writing fails, it holds whatever was
// written, so only kNone makes it usable.
RecordFault RecordElementToIso(xmlNode* record, yaz_marc_t mt, std::string& iso) {
  PadLeader(record);
  if (LoadedYaz().yaz_marc_read_xml(mt, record) != 0) return RecordFault::kBrokenXml;
  WRBUF out = LoadedYaz().wrbuf_alloc();
  const int written = LoadedYaz().yaz_marc_write_iso2709(mt, out);
  // Copied by length before the buffer that owns the bytes is destroyed.
  iso.assign(wrbuf_buf(out), wrbuf_len(out));
  LoadedYaz().wrbuf_destroy(out);
  return written == 0 ? RecordFault::kNone : RecordFault::kBrokenXml;
}

}  // namespace udcsplit::marc

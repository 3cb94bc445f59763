// The parse of one MARCXML record element by libxml2's streaming reader, alone but inside an
// element that declares the namespaces in scope, after the document's own XML declaration and
// document type declaration, so that prefixes, default namespaces, CDATA, character references
// and the encoding are read as in the whole document. The record's fields are then read from
// the tree (xml_record_fields), never through an ISO 2709 image.
//
// No network and no external entity is ever loaded; a record that uses an entity other than the
// predefined ones and character references is broken rather than read without its text.
#ifndef UDCSPLIT_MARC_XML_RECORD_PARSER_H_
#define UDCSPLIT_MARC_XML_RECORD_PARSER_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "marc/byte_order_mark.h"
#include "marc/record_fault.h"
#include "marc/xml_fields.h"

namespace udcsplit::marc {

// The namespaces of a record element: the MARC 21 slim one, the MARCXchange ones, or none ("").
bool IsRecordNamespace(std::string_view uri);

class XmlRecordParser {
 public:
  // Opens nothing yet: the libraries are opened (LoadedYaz) at the first record.
  XmlRecordParser() = default;
  ~XmlRecordParser();
  XmlRecordParser(const XmlRecordParser&) = delete;
  XmlRecordParser& operator=(const XmlRecordParser&) = delete;

  // Parses `record` between `prefix` (a byte-order mark, the prolog and the start tag of the
  // element around it) and `suffix` (that element's end tag), all in `form`, and reads its
  // fields into `fields`. Returns the fault that makes it unreadable (kBrokenXml), or kNone.
  // Throws RunError(kErrorOutOfMemory) when libxml2 gives no reader.
  RecordFault Parse(std::string_view prefix, std::string_view record, std::string_view suffix,
                    UnicodeForm form, XmlFields& fields);

 private:
  // What libxml2 reads: the three parts one after the other.
  struct Feed {
    std::string_view parts[3];
    size_t part = 0;
    size_t at = 0;
  };
  static int FeedRead(void* feed, char* buffer, int length);
  // Sets the reader up for the feed; false when libxml2 refuses.
  bool SetUp(UnicodeForm form);

  Feed feed_;
  void* reader_ = nullptr;  // libxml2's xmlTextReader, set up again for every record
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_RECORD_PARSER_H_

// MARCXML input: a collection, a single record, or records wrapped in an OAI-PMH or SRU response.
//
// The splitter finds every MARC record element in the document's bytes (a "record" element whose
// first child is a leader, control field or data field, under any prefix), so that each record
// is parsed on its own: a broken record loses only itself, and the bytes between records can be
// copied as they are. yaz turns a parsed record into ISO 2709, so that both formats are read by
// the same directory reader.
#ifndef UDCSPLIT_MARC_MARCXML_H_
#define UDCSPLIT_MARC_MARCXML_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "marc/record_framer.h"

namespace udcsplit::marc {

class XmlRecordSplitter {
 public:
  explicit XmlRecordSplitter(std::string document);

  // The next chunk: a record element (kRecord), or the bytes before it or after the last one
  // (kGap); false at the end of the document.
  bool Next(Chunk& chunk);
  // The namespace declarations met so far outside the records, for parsing a record on its own.
  const std::string& Declarations() const { return declarations_; }
  // The encoding that the document's XML declaration names; UTF-8 when it names none.
  const std::string& Encoding() const { return encoding_; }

 private:
  // Where the MARC record element that starts at or after `from` begins and ends; false when
  // there is none.
  bool FindRecord(size_t from, size_t& begin, size_t& end);
  void NoteDeclarations(std::string_view tag);

  std::string document_;
  std::string declarations_;
  std::string encoding_ = "UTF-8";
  size_t at_ = 0;
  size_t pendingBegin_ = 0;
  size_t pendingEnd_ = 0;
  bool pending_ = false;
};

// Parses one record element (`declarations` and `encoding` as the splitter gave them) and writes
// it in ISO 2709, its text in UTF-8, into `iso`; a leader shorter than 24 bytes is padded with
// blanks. Returns RecordFault::kBrokenXml when it is not well-formed or yaz cannot read it.
RecordFault XmlRecordToIso(std::string_view element, std::string_view declarations,
                           const std::string& encoding, std::string& iso);

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_MARCXML_H_

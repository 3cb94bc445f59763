// MARCXML input read as a stream: a collection, a single record, or records wrapped in an
// OAI-PMH or SRU response, in any encoding that libxml2 knows, UTF-16 included. libxml2 reads no
// UTF-32: the records of such a document are found, and skipped as broken.
//
// A scanner finds the record elements in the raw bytes, so that every byte of the document comes
// out in exactly one chunk, in order and at its exact offset, and the bytes between records can
// be copied as they are. A record is a "record" element in the MARC 21 slim namespace, in a
// MARCXchange namespace or in none, that is not empty and whose first child element is a leader,
// control field or data field. The scanner keeps the namespace declarations in scope from the
// elements around it (NamespaceScopes), and the document's XML declaration and document type
// declaration; each record is then parsed alone inside them (XmlRecordParser), so that a broken
// record loses only itself.
//
// Memory stays bounded by the largest record (at most kMaxXmlRecordBytes) whatever the size of
// the document.
//
// A record's fields are read from the parse as MARCXML, never through ISO 2709, so that none of
// its limits applies: a field of any length, a record of any length up to the element's own.
#ifndef UDCSPLIT_MARC_XML_RECORD_READER_H_
#define UDCSPLIT_MARC_XML_RECORD_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "marc/byte_order_mark.h"
#include "marc/record_framer.h"
#include "marc/xml_markup.h"
#include "marc/xml_namespace_scopes.h"
#include "marc/xml_record_parser.h"
#include "platform/byte_streams.h"

namespace udcsplit::marc {

// A record element longer than this is skipped (RecordFault::kElementTooLong): the bound of the
// reader's memory, far above what real records need.
inline constexpr size_t kMaxXmlRecordBytes = size_t{4} << 20;

class XmlRecordReader {
 public:
  // Reads nothing yet. The libraries are opened (LoadedYaz) at the first record.
  explicit XmlRecordReader(std::unique_ptr<ByteSource> source);
  ~XmlRecordReader();
  XmlRecordReader(const XmlRecordReader&) = delete;
  XmlRecordReader& operator=(const XmlRecordReader&) = delete;

  // The next chunk; false at the end of the document. kRecord: a record that parsed, its fields
  // in Fields(); kSkipped: a record element that did not (kBrokenXml, kTruncated when the
  // document ends inside it or before its first child, kElementTooLong), a tag that runs into
  // the next one (kBrokenXml, up to that "<"), or the end of a document whose root was not
  // closed (kUnclosedDocument, the bytes after the last record, maybe none); kGap: bytes outside
  // records, in pieces of at most 64 KiB (or one longer comment or other markup), the tail of a
  // record skipped as too long among them. Throws RunError on a read failure, and kErrorIo when
  // the file was cut while it was read.
  bool Next(Chunk& chunk);

  // The fields of the last kRecord chunk, their text in UTF-8; valid until the next call of
  // Next().
  const XmlFields& Fields() const { return fields_; }

  // The document's encoding, known once Next() has been called: the form its byte-order mark or
  // first bytes show ("UTF-16LE"), else the name its XML declaration gives, else "UTF-8".
  const std::string& Encoding() const { return encoding_; }
  // The form of its code units; kUnknown for a document in an ASCII-compatible set.
  UnicodeForm Form() const { return form_; }

 private:
  enum class Found : uint8_t { kNo, kYes, kMore };
  // What the scan of a gap does at one markup: goes on past it, waits for more bytes before it,
  // ends the gap before it (a record begins there) or after it (the end of a skipped record's
  // tail), or skips it up to the "<" inside it (a tag that runs into the next one is broken).
  enum class GapStep : uint8_t { kOn, kWait, kEndBefore, kEndAfter, kBroken };

  void Start();
  // Reads more of the source behind what the buffer holds; false when nothing more came (the
  // end of the file, or the buffer full at its limit).
  bool More();
  UnitView View() const;
  void Emit(Chunk& chunk, Chunk::Kind kind, size_t length, RecordFault fault);
  // The gap from scan_ on, outside records or in the tail of one skipped as too long; true when
  // it set `chunk`, else `recordAtBegin` says whether a record begins at begin_.
  bool ScanGap(Chunk& chunk, bool& recordAtBegin);
  // Ends the gap before `open`, where the scan goes on; false when no gap stands before it.
  bool EndGapAt(Chunk& chunk, size_t open);
  GapStep AtGapMarkup(const UnitView& view, const Markup& markup);
  GapStep AtTailMarkup(const UnitView& view, const Markup& markup);
  bool ReadRecord(Chunk& chunk);
  // What the scan of a gap does when the view holds no more of it from `at` on: it emitted a
  // gap piece, it goes on in the view read since, or the input ended.
  enum class GapEnd : uint8_t { kEmitted, kAgain, kInputEnd };
  GapEnd EndGapView(Chunk& chunk, const UnitView& view, size_t at);
  // The rest of the input as a gap, or as the document's missing end; false when there is none.
  bool EmitRest(Chunk& chunk);
  Found IsRecordStart(const UnitView& view, const Markup& tag);
  Found FirstChildIsMarc(const UnitView& view, size_t from);
  void Keep(const UnitView& view, const Markup& markup);
  void BuildWrapper();
  RecordFault Parse(std::string_view record);

  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  size_t fill_ = 0;     // bytes of buffer_ that hold data
  uint64_t base_ = 0;   // the document offset of buffer_[0]
  uint64_t begin_ = 0;  // the first byte not yet in a chunk
  uint64_t scan_ = 0;   // how far the gap from begin_ has been scanned
  bool eof_ = false;
  bool started_ = false;
  UnicodeForm form_ = UnicodeForm::kUnknown;
  size_t markLength_ = 0;
  std::string encoding_ = "UTF-8";

  // The document's prolog, as libxml2 needs it before every record.
  std::string declaration_, doctype_;
  bool seenElement_ = false;
  NamespaceScopes scopes_;
  bool wrapperStale_ = true;
  std::string prefix_, suffix_;

  std::string tailName_;     // the raw name of a record skipped as too long, while its tail is read
  bool rootClosed_ = false;  // the root element was closed, and no markup cut off after it
  bool recordCut_ = false;   // the file ended inside a record
  bool endTold_ = false;     // the document's missing end was told

  XmlRecordParser parser_;
  XmlFields fields_;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_XML_RECORD_READER_H_

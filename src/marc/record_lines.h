// One readable ISO 2709 record as input lines: every UDC field one line "id notation", the id
// the record's 001 with the spaces around it removed, or "#" and the record's number when it has
// none. The UDC field is 080 when the record holds one, else 675, unless the settings force one.
// Text reaches the lines in UTF-8 and in Unicode NFC: from the set that the settings name, else
// by leader/09 for an 080 record (UTF-8 or MARC-8) and UTF-8 for the rest and for MARCXML,
// whose text libxml2 gives in UTF-8.
#ifndef UDCSPLIT_MARC_RECORD_LINES_H_
#define UDCSPLIT_MARC_RECORD_LINES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/input_format.h"
#include "marc/charset.h"
#include "marc/input_piece.h"
#include "marc/iso2709.h"
#include "marc/parsed_record.h"
#include "marc/record_fault.h"

namespace udcsplit::marc {

struct MarcSettings {
  std::string udcField;  // "080" or "675" to force one; empty to choose by the record
  std::string charset;   // the set of ISO 2709 records' text; empty to go by the record
};

struct RecordLine {
  std::string text;
  int64_t idWidth = 0;
};

class RecordLines {
 public:
  // Throws RunError when the settings name a set that is not known (see CharsetKnown).
  RecordLines(InputFormat format, MarcSettings settings);
  ~RecordLines();
  RecordLines(const RecordLines&) = delete;
  RecordLines& operator=(const RecordLines&) = delete;

  // Reads `iso`, record `number` of the input, and its UDC fields into `lines[count]` on (their
  // strings reused), `count` moved past them; sets `piece`'s readable, udcTag, lineCount,
  // charset and normalized. Returns the fault that makes the record unreadable (its layout, yaz's
  // refusal, text that does not convert), `count` then as it was.
  RecordFault Read(std::string_view iso, int64_t number, std::vector<RecordLine>& lines,
                   size_t& count, InputPiece& piece);
  // The same for a MARCXML record already read as its `fields`.
  RecordFault ReadFields(const std::vector<Field>& fields, int64_t number,
                         std::vector<RecordLine>& lines, size_t& count, InputPiece& piece);
  // The record last read, whose fields still stand in `bytes` (the ISO 2709 record, or the bytes
  // of a MARCXML record's fields), with the fields that became lines and a MARCXML record's
  // `innerMarkup`.
  std::unique_ptr<const ParsedRecord> Parsed(std::string_view bytes,
                                             std::vector<InnerMarkup> innerMarkup = {}) const {
    return ParsedRecord::Copy(bytes, fields_, udcFields_, std::move(innerMarkup));
  }

 private:
  struct YazDestroy {
    void operator()(void* yaz) const;
  };
  Charset* CharsetFor(std::string_view leader, std::string_view tag);
  Charset* Cached(std::unique_ptr<Charset>& slot, std::string_view name);
  // The record's id in `id_`; false when its 001 does not convert.
  bool ReadId(Charset& charset, int64_t number);
  // The lines of the fields in fields_; `leader` is empty for MARCXML.
  RecordFault TakeLines(std::string_view leader, int64_t number, std::vector<RecordLine>& lines,
                        size_t& count, InputPiece& piece);

  InputFormat format_;
  MarcSettings settings_;
  // yaz's record reader, freed however the source ends (a constructor that throws included).
  std::unique_ptr<void, YazDestroy> yaz_;
  std::unique_ptr<Charset> utf8_, marc8_, chosen_;
  // Scratch of the record being read.
  std::vector<Field> fields_;      // views into the record being read
  std::vector<size_t> udcFields_;  // of fields_, those that became lines
  std::string id_, notation_, converted_, editionValue_;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_RECORD_LINES_H_

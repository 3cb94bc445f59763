// What the line source hands the records written back: every piece of the input in order, a
// record with what reading it found, or the bytes between records.
#ifndef UDCSPLIT_MARC_INPUT_PIECE_H_
#define UDCSPLIT_MARC_INPUT_PIECE_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "marc/byte_order_mark.h"
#include "marc/charset.h"
#include "marc/parsed_record.h"

namespace udcsplit::marc {

// One piece of the input, as the records written back need it: a record, or the bytes between
// records.
struct InputPiece {
  std::string raw;  // the bytes as they stand in the input
  // A readable 080 record that gave lines, in ISO 2709, for rewriting it; else nullptr.
  std::unique_ptr<const ParsedRecord> record;
  bool readable = false;    // a record whose UDC fields became lines
  std::string_view udcTag;  // the field that did: kMarc21UdcTag, kUnimarcUdcTag or empty
  int64_t firstLine = 0;    // the number of its first line
  int64_t lineCount = 0;
  Charset* charset = nullptr;  // the set of its text; lives as long as the source
  // A MARCXML record: the document's encoding, as the reader names it, and the form of its code
  // units, in which `raw` stands.
  std::string encoding;
  UnicodeForm form = UnicodeForm::kUnknown;
  // By line of the record, from its first: whether Unicode NFC changed the line's notation, so
  // that its components no longer join to the field's bytes. Empty when it changed none.
  std::vector<bool> normalized;
  // What the record's first UDC field that says anything of the UDC edition says, as (name,
  // value) pairs (marc/udc_field.h, UdcEdition), its values in UTF-8.
  std::vector<std::pair<std::string, std::string>> edition;
  // How many times `raw` stands in the input here, one after the other: a long run of filler
  // comes as one piece of 64 KiB and its count.
  uint64_t repeat = 1;
};

class PieceListener {
 public:
  virtual ~PieceListener() = default;
  // Every byte of the input passes here once, in order.
  virtual void Piece(InputPiece&& piece) = 0;
  // A line for the log at the end of the input, as TakeNote of a line source; empty when none
  // is left.
  virtual std::string_view TakeNote() { return {}; }
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_INPUT_PIECE_H_

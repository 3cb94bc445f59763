// MARC records as input lines: every UDC field of every record is one line "id notation", in
// file order, cut at its own record's id.
//
// The id is the record's 001 with the spaces around it removed, or "#" and the record's number
// in the file when it has none. The UDC field is 080 (its $a, then every $x, with nothing between
// them) when the record holds one, else 675 ($a), unless the settings force one. Text reaches the
// lines in UTF-8 and in Unicode NFC: from the set that the settings name, else by leader/09 for an
// 080 record (UTF-8 or MARC-8) and UTF-8 for the rest. A record that cannot be read is skipped,
// never the run: the log gets a line that says which record (its number and byte offset) and why.
#ifndef UDCSPLIT_MARC_MARC_INPUT_H_
#define UDCSPLIT_MARC_MARC_INPUT_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/input_format.h"
#include "base/line_source.h"
#include "marc/charset.h"
#include "marc/iso2709.h"
#include "marc/parsed_record.h"
#include "marc/record_fault.h"
#include "marc/record_framer.h"
#include "marc/xml_record_reader.h"
#include "platform/byte_streams.h"

namespace udcsplit::marc {

struct MarcSettings {
  std::string udcField;  // "080" or "675" to force one; empty to choose by the record
  std::string charset;   // the set of ISO 2709 records' text; empty to go by the record
};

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

class SkipListener {
 public:
  virtual ~SkipListener() = default;
  // Record `number` (from 1), which begins at byte `offset` of the input, was skipped for
  // `fault`; the log's note of it follows.
  virtual void RecordSkipped(int64_t number, uint64_t offset, RecordFault fault) = 0;
};

class MarcLineSource : public LineSource {
 public:
  // `format` is kIso2709 or kMarcXml. Throws RunError when the charset is unknown (see
  // CharsetKnown) or the input cannot be read.
  MarcLineSource(std::unique_ptr<ByteSource> source, InputFormat format, MarcSettings settings);
  ~MarcLineSource() override;

  bool AtEnd() override;
  void ReadLine(Text& line) override;
  int64_t Position() const override { return position_; }
  int64_t LineIdWidth() const override { return idWidth_; }
  // The source's own notes; once every line has been read, then the listener's.
  std::string_view TakeNote() override;

  void SetListener(PieceListener* listener) { listener_ = listener; }
  // Asked at every 64 KiB of a long run of bytes between records, which the line loop's own
  // poll does not reach until a record's line comes (never on /dev/zero): true when the operator
  // stopped the run, which then ends at once (ImmediateExit), as at a key inside a line. It may
  // throw SignalExit itself. Without one, only a pending SIGTERM, SIGHUP or SIGQUIT ends the
  // run there.
  void SetStopPoll(std::function<bool()> poll) { poll_ = std::move(poll); }
  void SetSkipListener(SkipListener* listener) { skipListener_ = listener; }
  // Hands every piece not read yet to the listener as it stands, reading no record: for a run
  // that ends before its input does. Inside a long run of bytes between records it stops when
  // the run was stopped in that run, or a signal is ending the program, since the run may have
  // no end (/dev/zero); a read that ends at that signal ends it too, without a throw.
  void PassRest();
  // The records read so far, and those of them that were skipped.
  int64_t RecordCount() const { return recordNumber_; }
  int64_t SkippedCount() const { return skipped_; }

 private:
  struct Line {
    std::string text;
    int64_t idWidth = 0;
  };

  // Reads pieces until a record gives a line or the input ends; false at the end.
  bool ReadAhead();
  bool NextPiece(Chunk& chunk);
  // A record's layout, yaz's acceptance and its UDC fields as lines; the fault that stops it.
  RecordFault TakeRecord(std::string_view iso, InputPiece& piece);
  void Skip(const Chunk& chunk, RecordFault fault);
  // Hands `piece`, of the bytes `raw`, to the listener; `iso` is the record in ISO 2709.
  void Tell(InputPiece&& piece, std::string_view raw, std::string_view iso);
  // Hands the bytes between records on, a piece that repeats the one before counted in it.
  void TellGap(std::string_view bytes);
  void TellHeld();
  void NoteFiller(const Chunk& chunk);
  void PollInLongGap();
  Charset* CharsetFor(std::string_view leader, std::string_view tag);
  Charset* Cached(std::unique_ptr<Charset>& slot, std::string_view name);

  InputFormat format_;
  MarcSettings settings_;
  std::unique_ptr<RecordFramer> framer_;
  std::unique_ptr<XmlRecordReader> xml_;
  struct YazDestroy {
    void operator()(void* yaz) const;
  };
  // yaz's record reader, freed however the source ends (a constructor that throws included).
  std::unique_ptr<void, YazDestroy> yaz_;
  std::unique_ptr<Charset> utf8_, marc8_, chosen_;

  std::vector<Line> lines_;  // of the record read ahead; reused
  size_t lineCount_ = 0;
  size_t nextLine_ = 0;
  int64_t linesGiven_ = 0;
  int64_t idWidth_ = 0;
  int64_t position_ = 0;  // the end of the last piece read
  std::deque<std::string> notes_;
  std::string note_;
  bool ended_ = false;

  int64_t recordNumber_ = 0;
  int64_t skipped_ = 0;
  PieceListener* listener_ = nullptr;
  std::string held_;         // a long gap's piece not told yet, while it repeats
  uint64_t heldRepeat_ = 0;  // how many times in a row; 0 when none is held
  std::function<bool()> poll_;
  bool stoppedInGap_ = false;
  SkipListener* skipListener_ = nullptr;

  // Scratch of the record being read.
  std::vector<Field> fields_;
  std::vector<size_t> udcFields_;  // of fields_, those that became lines
  std::string scratch_, id_, notation_, converted_;
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_MARC_INPUT_H_

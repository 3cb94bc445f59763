// MARC records as input lines: every UDC field of every record is one line "id notation", in
// file order, cut at its own record's id (a record's lines are record_lines'). The source reads
// the input a piece at a time (a record, or bytes between records), hands every piece on to the
// records written back, and notes for the log what it skipped: a record that cannot be read is
// skipped, never the run, with a line that says which record (its number and byte offset) and
// why; a long run of filler between records is noted where it starts and how long it was.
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
#include "marc/input_piece.h"
#include "marc/record_fault.h"
#include "marc/record_framer.h"
#include "marc/record_lines.h"
#include "marc/xml_record_reader.h"
#include "platform/byte_streams.h"

namespace udcsplit::marc {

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
  // Reads pieces until a record gives a line or the input ends; false at the end.
  bool ReadAhead();
  bool NextPiece(Chunk& chunk);
  // A record chunk, read or skipped, handed on.
  void TakeRecord(const Chunk& chunk);
  // The ISO 2709 record of `chunk`, its stated length made right when its terminator was found
  // elsewhere.
  std::string_view IsoOf(const Chunk& chunk);
  void Skip(const Chunk& chunk, RecordFault fault);
  // Hands `piece`, of the bytes `raw`, to the listener; `parsed` holds the record's fields.
  void Tell(InputPiece&& piece, std::string_view raw, std::string_view parsed);
  // Hands the bytes between records on, a piece that repeats the one before counted in it.
  void TellGap(std::string_view bytes);
  void TellHeld();
  void NoteFiller(const Chunk& chunk);
  // Junk between records: where it starts and how long it is, for the log.
  void NoteJunk(const Chunk& chunk);
  void PollInLongGap();

  RecordLines reader_;
  std::unique_ptr<RecordFramer> framer_;
  std::unique_ptr<XmlRecordReader> xml_;

  std::vector<RecordLine> lines_;  // of the record read ahead; reused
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
  std::string scratch_;  // a record whose stated length is made right
};

}  // namespace udcsplit::marc

#endif  // UDCSPLIT_MARC_MARC_INPUT_H_

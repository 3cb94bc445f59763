// Where the run's output files stood at the end of the last input line finished, and when the
// journal is told: the one owner of that policy.
//
// A note costs a sync of every file, so notes come at most every few seconds, and only when the
// files have been handed more bytes since the last look at the clock: a short run notes nothing
// but its start, and a long one syncs only as fast as the disk takes the bytes anyway. Before a
// note the streams hand every buffered byte to the system and the files are synced, so that a
// note names only bytes that are on the disk. The loop on one thread marks every line it
// finishes; on several cores the writer thread marks the last line of every group of batches it
// wrote. Both mark only on the thread that writes the files.
#ifndef UDCSPLIT_RECOVERY_LINE_ENDS_H_
#define UDCSPLIT_RECOVERY_LINE_ENDS_H_

#include <array>
#include <cstdint>
#include <vector>

#include "output/held_back.h"
#include "output/output_stream.h"
#include "platform/clock.h"
#include "recovery/journal.h"
#include "recovery/line_end.h"

namespace udcsplit {

class LineEnds {
 public:
  // At the most this long between two notes of a run, in milliseconds.
  static constexpr int64_t kNoteInterval = 2000;

  // `files` are the streams of the journal's files, in its order (the three record files, then
  // the outputs beside them that it keeps), as they stand when the run begins;
  // `journal` is none when the run keeps no journal. Lines up to `lineBeforeStart` are only
  // logged, never analysed.
  // While one of `heldBack` holds lines back from its stream, no line end is marked: the journal
  // notes only ends that every file holds whole (for the table beside the records written back,
  // the end of a MARC record).
  LineEnds(std::vector<OutputStream*> files, Journal* journal, int64_t lineBeforeStart,
           Clock& clock, std::vector<const HeldBack*> heldBack = {});

  // Line `line` is finished and the files end where their streams stand now. Inline, as the
  // loop on one thread marks every line: the clock is looked at only once the log, which takes
  // nine tenths of the bytes, has handed the system bytes since the last look.
  void Mark(int64_t line) {
    if (!heldBack_.empty() && HoldsBack()) [[unlikely]] {
      return;
    }
    last_.line = line > lineBeforeStart_ ? line : lineBeforeStart_;
    for (size_t k = 0; k < kRecordFiles; ++k) last_.offsets[k] = files_[k]->Position();
    for (size_t k = kRecordFiles; k < files_.size(); ++k) last_.offsets[k] = files_[k]->Position();
    if (files_[2]->HandedOver() != logHandedOverAtLook_) [[unlikely]] {
      LookAtTheClock();
    }
  }
  // Line `line` is finished, and the first three files (the processed items, the problems and
  // the log) end at `recordFiles` (bytes after it may have been written already); the others end
  // where their streams stand now.
  void MarkAt(int64_t line, const RecordFileOffsets& recordFiles);
  // The end of the last line marked (where the files stood at the start before any).
  const LineEnd& last() const { return last_; }

  // Notes the last line end now, whatever the time, for the ends of a run that leave the journal
  // (a stop inside a line, a signal, an error): the streams' bytes are put on the disk first.
  // Failures are thrown.
  void NoteLast();

 private:
  // Notes the last line end when a note is due.
  void LookAtTheClock();
  bool HoldsBack() const;
  void NoteDurably(const LineEnd& end);

  std::vector<OutputStream*> files_;
  std::vector<const HeldBack*> heldBack_;
  Journal* journal_;
  int64_t lineBeforeStart_;
  Clock& clock_;
  LineEnd last_;
  LineEnd noted_;
  uint64_t logHandedOverAtLook_ = 0;  // the log's HandedOver(), at the last look
  int64_t lastNote_ = 0;              // when the last note was made
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_LINE_ENDS_H_

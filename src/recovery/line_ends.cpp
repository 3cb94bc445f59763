// Marking line ends, and the spacing of the journal's notes.
#include "recovery/line_ends.h"

#include <algorithm>

namespace udcsplit {
namespace {

// The journal gets a note once the writers have handed this many bytes to the system since the
// last one. A note is one small write that grows the journal, which costs the system about as
// much as a whole buffer of the log: a note at every hand-over made a run a tenth slower. Spaced
// so, a run makes a note for about every 12,000 lines, and recovery redoes at most that many
// lines more than the files make it redo anyway.
constexpr uint64_t kJournalStep = uint64_t{8} << 20;

uint64_t HandedOver(const RecordSinks& files) {
  return files.ok->HandedOver() + files.problems->HandedOver() + files.log->HandedOver();
}

}  // namespace

LineEnds::LineEnds(const RecordSinks& files, Journal* journal, int64_t lineBeforeStart)
    : files_(files),
      journal_(journal),
      lineBeforeStart_(lineBeforeStart),
      last_{lineBeforeStart, files.ok->Position(), files.problems->Position(),
            files.log->Position()},
      handedOverAtNote_(last_.ok + last_.problems + last_.log) {}

void LineEnds::Mark(int64_t line) {
  last_ = {std::max(line, lineBeforeStart_), files_.ok->Position(), files_.problems->Position(),
           files_.log->Position()};
  const uint64_t handedOver = HandedOver(files_);
  if (handedOver - handedOverAtNote_ < kJournalStep || journal_ == nullptr) return;
  handedOverAtNote_ = handedOver;
  journal_->Note(last_);
}

}  // namespace udcsplit

// Where the run's three files stood at the end of the last input line finished, and when the
// journal is told: the one owner of that policy.
//
// The loop on one thread marks every line it finishes; on several cores the writer thread marks
// the last line of every group of batches it wrote. Both mark only on the thread that writes the
// files.
#ifndef UDCSPLIT_RECOVERY_LINE_ENDS_H_
#define UDCSPLIT_RECOVERY_LINE_ENDS_H_

#include <cstdint>

#include "output/record_sinks.h"
#include "recovery/journal.h"
#include "recovery/line_end.h"

namespace udcsplit {

class LineEnds {
 public:
  // `files` are the run's own streams as they stand when it begins; `journal` is none when the
  // run keeps no journal. Lines up to `lineBeforeStart` are only logged, never analysed.
  LineEnds(const RecordSinks& files, Journal* journal, int64_t lineBeforeStart);

  // Line `line` is finished and ends where the three streams stand now.
  void Mark(int64_t line);
  // The end of the last line marked (where the files stood at the start before any).
  const LineEnd& last() const { return last_; }
  Journal* journal() const { return journal_; }

 private:
  RecordSinks files_;
  Journal* journal_;
  int64_t lineBeforeStart_;
  LineEnd last_;
  uint64_t handedOverAtNote_ = 0;  // the three streams' HandedOver() added up, at the last note
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_LINE_ENDS_H_

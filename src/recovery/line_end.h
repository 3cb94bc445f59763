// Where the run's three output files stood at the end of one input line.
//
// The journal (output/journal) keeps these, and recovery takes the files back to one of them, so
// that a run that died can be resumed at the next line as if it had never stopped.
#ifndef UDCSPLIT_RECOVERY_LINE_END_H_
#define UDCSPLIT_RECOVERY_LINE_END_H_

#include <cstdint>

namespace udcsplit {

struct LineEnd {
  // The last input line whose records and log lines the files hold whole up to the offsets:
  // for the lines before the start line, which a run only logs, the line before the start line
  // (their records are there from the run that analysed them).
  int64_t line = 0;
  uint64_t ok = 0;        // processed-items file
  uint64_t problems = 0;  // problem-items file
  uint64_t log = 0;

  bool operator==(const LineEnd&) const = default;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_LINE_END_H_

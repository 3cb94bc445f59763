// Where the run's output files stood at the end of one input line.
//
// The journal (recovery/journal) keeps these, and recovery takes the files back to one of them,
// so that a run that died can be resumed at the next line as if it had never stopped.
#ifndef UDCSPLIT_RECOVERY_LINE_END_H_
#define UDCSPLIT_RECOVERY_LINE_END_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace udcsplit {

// The journal's first files, in this order: the processed items, the problems, the log. The
// outputs beside them that a resumed run goes on with follow.
inline constexpr size_t kRecordFiles = 3;
using RecordFileOffsets = std::array<uint64_t, kRecordFiles>;

struct LineEnd {
  // The files a line end names at the most: the three record files and the outputs beside them.
  static constexpr size_t kMaxFiles = 8;

  // The last input line whose records and log lines the files hold whole up to the offsets:
  // for the lines before the start line, which a run only logs, the line before the start line
  // (their records are there from the run that analysed them).
  int64_t line = 0;
  std::array<uint64_t, kMaxFiles> offsets{};  // in the order of the journal's files

  bool operator==(const LineEnd&) const = default;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RECOVERY_LINE_END_H_

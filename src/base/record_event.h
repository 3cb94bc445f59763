// What the analysis tells the outputs made beside the three files (the table, the MARC records
// written back, the report) of every record it writes: a plain value, so that no listener takes
// a formatted record apart again.
//
// On one thread a listener hears of the records as they are written; on several, the writer
// thread hands it the records of every batch in input order, so that it hears the same values in
// the same order either way. A listener only reads; it never changes a byte of the three files.
#ifndef UDCSPLIT_BASE_RECORD_EVENT_H_
#define UDCSPLIT_BASE_RECORD_EVENT_H_

#include <cstdint>
#include <string_view>

#include "base/component_kind.h"
#include "base/problem_reason.h"

namespace udcsplit {

enum class RecordFile : uint8_t { kProcessed, kProblems };

struct RecordEvent {
  int64_t line = 0;
  std::string_view itemId;    // without the space that ends it
  std::string_view notation;  // the line's whole notation, as it was cut from the line
  std::string_view component;
  ComponentKind kind = ComponentKind::kNone;
  RecordFile file = RecordFile::kProcessed;
  ProblemReason reason = ProblemReason::kNone;  // why it went to the problems; kNone otherwise
};

class EventChunk;

class RecordListener {
 public:
  virtual ~RecordListener() = default;
  // A record was written. The views stay valid for the call only.
  virtual void RecordWritten(const RecordEvent& event) = 0;
  // Line `line` was analysed to its end: no record of it follows.
  virtual void LineAnalysed(int64_t line) { static_cast<void>(line); }
  // Whether it hears of every record and of every line's end. One that says no (the report)
  // hears only of the records of the problem-items file, and the run counts the rest for it
  // (base/record_counts.h), which costs a record of the processed items no event at all.
  virtual bool WantsEveryRecord() const { return true; }
  // The events of `chunk` (base/event_chunk.h), in order, in one call: as many calls of the two
  // above, unless the listener takes them whole, leaving the chunk empty.
  virtual void ChunkWritten(EventChunk& chunk);
};

}  // namespace udcsplit

#endif  // UDCSPLIT_BASE_RECORD_EVENT_H_

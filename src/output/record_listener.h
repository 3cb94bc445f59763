// Who hears of the records a run writes: the outputs made beside the three files.
//
// On one thread a listener hears of the records as they are written; on several, the writer
// thread hands it the records of every batch in input order, so that it hears the same values in
// the same order either way. A listener only reads; it never changes a byte of the three files.
// What it needs of the records it declares once (Needs); the analysis calls the record tap
// (output/record_tap.h) built from that, and nothing else of it.
#ifndef UDCSPLIT_OUTPUT_RECORD_LISTENER_H_
#define UDCSPLIT_OUTPUT_RECORD_LISTENER_H_

#include <cstdint>

#include "base/record_event.h"
#include "notation/syntax_check.h"

namespace udcsplit {

class EventChunk;
struct RecordCounts;

// A line as its analysis begins, before any record of it: its item id and notation, and what the
// syntax check found in the notation, for the listeners that want the lines.
struct LineEvent {
  int64_t line = 0;
  std::string_view itemId;    // without the space that ends it
  std::string_view notation;  // as it was cut from the line
  const CheckResult* check =
      nullptr;  // where a listener wants the check; its views are `notation`'s
};

class RecordListener {
 public:
  // What a listener needs of the records, declared once before the first line.
  struct Needs {
    // Every record and every line's end; else only the records of the problem-items file, and
    // the run counts the rest for it (output/record_counts.h), which costs a record of the
    // processed items no event at all.
    bool everyRecord = true;
    // Where it wants every record counted; none when it reads no counts.
    RecordCounts* counts = nullptr;
    // A chunk that the analysis may fill with the problems in place, with no call, when this is
    // the run's only listener on one thread; handed back with ChunkWritten when full.
    EventChunk* problemsInPlace = nullptr;
    // Every line as its analysis begins (LineRead), and the syntax check of its notation there.
    bool lines = false;
    bool check = false;
    // Of the lines, only those whose check found something (the check file), with no record.
    bool findingsOnly = false;
  };

  virtual ~RecordListener() = default;
  // A record was written. The views stay valid for the call only.
  virtual void RecordWritten(const RecordEvent& event) = 0;
  // The analysis of a line begins: its records follow. Heard where needs().lines.
  virtual void LineRead(const LineEvent& line) { static_cast<void>(line); }
  // Line `line` was analysed to its end: no record of it follows.
  virtual void LineAnalysed(int64_t line) { static_cast<void>(line); }
  virtual Needs needs() { return {}; }
  // The events of `chunk` (output/event_chunk.h), in order, in one call: as many calls of the two
  // above, unless the listener takes them whole, leaving the chunk empty.
  virtual void ChunkWritten(EventChunk& chunk);
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_LISTENER_H_

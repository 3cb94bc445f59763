// Where the analysis of a line writes: the processed-items file, the problem-items file, the log,
// and the listener that hears of every record written (the outputs made beside the three files).
//
// On one thread these are the run's own streams; on several, each batch of lines has sinks of its
// own, which the writer thread hands to the run's streams in input order. Two names of one file
// share one stream, so their lines keep call order.
#ifndef UDCSPLIT_OUTPUT_RECORD_SINKS_H_
#define UDCSPLIT_OUTPUT_RECORD_SINKS_H_

#include "base/event_chunk.h"
#include "base/record_counts.h"
#include "base/record_event.h"
#include "output/output_stream.h"

namespace udcsplit {

struct RecordSinks {
  OutputStream* ok = nullptr;
  OutputStream* problems = nullptr;
  OutputStream* log = nullptr;
  // None when nothing beside the three files listens: then a record costs no event at all.
  RecordListener* listener = nullptr;
  // Where every record is counted, whenever there is a listener: the report's counts when a
  // report is made, else counts that nobody reads (a branch less on every record).
  RecordCounts* counts = nullptr;
  // Whether the listener hears of every record and every line's end (its WantsEveryRecord), or
  // only of the records of the problem-items file.
  bool everyRecord = true;
  // Where the problems go instead, on one thread, when the report is the only listener: a
  // chunk that the analysis fills in place and hands to the listener (ChunkWritten) when full.
  EventChunk* problemEvents = nullptr;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_SINKS_H_

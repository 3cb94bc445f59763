// Where the analysis of a line writes: the processed-items file, the problem-items file, the log,
// and the tap through which the outputs made beside the three files hear of every record.
//
// On one thread these are the run's own streams; on several, each batch of lines has sinks of its
// own, which the writer thread hands to the run's streams in input order. Two names of one file
// share one stream, so their lines keep call order.
#ifndef UDCSPLIT_OUTPUT_RECORD_SINKS_H_
#define UDCSPLIT_OUTPUT_RECORD_SINKS_H_

#include "output/output_stream.h"
#include "output/record_tap.h"

namespace udcsplit {

struct RecordSinks {
  OutputStream* ok = nullptr;
  OutputStream* problems = nullptr;
  OutputStream* log = nullptr;
  RecordTap tap = {};
};

}  // namespace udcsplit

#endif  // UDCSPLIT_OUTPUT_RECORD_SINKS_H_

// The writer's side of a run on several cores: the one place that writes the run's files, hands
// each batch's record events to the run's listener and marks where the files stand, batch after
// batch in input order. Only the writer thread calls it.
#ifndef UDCSPLIT_PARALLEL_BATCH_WRITER_H_
#define UDCSPLIT_PARALLEL_BATCH_WRITER_H_

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "base/run_config.h"
#include "marc/marc_input.h"
#include "output/record_sinks.h"
#include "parallel/batch.h"
#include "parallel/overflow.h"
#include "recovery/line_ends.h"

namespace udcsplit {

// What the writer works with; it must outlive the writer. Only the writer thread touches the
// sinks, the record tap (`sinks.tap`), `pieces` and `lineEnds` until the run on several cores
// is finished; the analysis threads only read `config`.
struct PipelineRun {
  const RunConfig& config;
  RecordSinks sinks;                      // the run's own streams and its listener
  marc::PieceListener* pieces = nullptr;  // hears the pieces of MARC input, when any
  LineEnds& lineEnds;
};

class BatchWriter {
 public:
  explicit BatchWriter(const PipelineRun& run);

  // The run's distinct streams, in the order of a batch's outputs.
  const std::vector<OutputStream*>& streams() const { return streams_; }

  // A batch of a group, with the segments it overflowed into and that are not written yet, by
  // output.
  struct Part {
    Batch* batch;
    const std::vector<std::vector<Segment*>>* overflow;
  };

  // The overflow of the oldest batch while it is still being analysed. Every file is written
  // even when one fails, as every file is flushed after an error in a run on one thread.
  BatchOutcome WriteOverflow(const Batch& batch,
                             const std::vector<std::vector<Segment*>>& segments);
  // Analysed batches in a row from the oldest on, only the last of them maybe failed: their
  // overflow and their own output go to each file in one write, their events to the listener,
  // and the line ends are marked at the end of the last one (of a failed batch, at the end of its
  // last whole line). Returns the outcome that ends the run there, or a whole one.
  BatchOutcome WriteGroup(std::span<const Part> group);

 private:
  // The offsets of the record files at the end of the last line that the failed last batch of
  // `group` analysed whole, for the journal.
  RecordFileOffsets LastWholeLineEnd(std::span<const Part> group) const;

  PipelineRun run_;
  std::vector<OutputStream*> streams_;
  std::vector<uint64_t> oldestStart_;  // where the oldest batch not written yet begins in each
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_BATCH_WRITER_H_

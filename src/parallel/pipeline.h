// The threads of a run on several cores and the batches they hand to one another.
//
// The main thread fills free batches with input lines and submits them in input order, to the
// analysis threads in turn; each analyses its own batches on a LineState of its own; the writer
// thread, the only one that writes the run's files (parallel/batch_writer), hands the analysed
// batches to them strictly in the order they were submitted, tells the listeners their events,
// and marks where the files stand at the end of each group it wrote. A fixed number of batches
// and of overflow segments exists, so a reader that runs ahead waits for a batch to be written
// and freed, and a batch that outgrows its buffers waits for a segment: memory does not grow
// with the input.
//
// The first batch that ends in an error (its analysis's, or a failed write) is the last one
// written: the batches after it never reach a file.
#ifndef UDCSPLIT_PARALLEL_PIPELINE_H_
#define UDCSPLIT_PARALLEL_PIPELINE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "base/run_config.h"
#include "marc/marc_input.h"
#include "output/record_sinks.h"
#include "parallel/batch.h"
#include "parallel/batch_writer.h"
#include "parallel/next_group.h"
#include "parallel/overflow.h"
#include "parallel/segment_pool.h"
#include "recovery/line_ends.h"

namespace udcsplit {

class BatchPipeline : public OverflowQueue {
 public:
  // Called now and then by the main thread while it waits, so that it can act on a signal (by
  // throwing).
  using WhileWaiting = std::function<void()>;

  explicit BatchPipeline(const PipelineRun& run);
  // Stops the threads: the batches not written yet are dropped.
  ~BatchPipeline() override;
  BatchPipeline(const BatchPipeline&) = delete;
  BatchPipeline& operator=(const BatchPipeline&) = delete;

  // Starts the writer and up to `threads` analysis threads; returns how many analysis threads
  // run (0 when not even the writer could start, and the run has to go on without them).
  int Start(int threads);

  // A free batch, started at `firstLine` with `idWidth` in force; waits for one to be written.
  // nullptr once an error has ended the run.
  Batch* FreeBatch(int64_t firstLine, int64_t idWidth, const WhileWaiting& whileWaiting);
  // Hands a filled batch to the analysis.
  void Submit(Batch* batch);
  // No more batches come. Waits until every submitted batch is written, or one ended the run,
  // and returns that batch's outcome (whole when all were written).
  BatchOutcome Finish(const WhileWaiting& whileWaiting);

  void Overflow(uint64_t sequence, size_t output, std::string_view bytes) override;

 private:
  // A batch and the analysis thread that it belongs to: each thread analyses its own batches,
  // so that their buffers stay in that core's cache from one batch to the next. Batches go to the
  // threads in turn.
  struct Slot {
    std::unique_ptr<Batch> batch;
    size_t thread = 0;
    bool analysed = false;
    std::vector<std::vector<Segment*>> overflow;  // by output: filled, not yet written
  };

  void AnalysisThread(size_t thread);
  void WriterThread();
  // REQUIRES: mutex_ held. What the writer writes next.
  NextGroup Next() const;
  // Writes the whole batches of `group`, and moves their overflow segments into `written`.
  BatchOutcome WriteGroup(std::span<Slot* const> group,
                          std::vector<std::vector<Segment*>>& written);
  // After a write of `group` (none for an overflow): a failed `outcome` ends the run, else the
  // group's batches are free again. Returns whether the writer goes on.
  bool Settle(const BatchOutcome& outcome, std::span<Slot* const> group);
  void Stop();
  void JoinAll();

  PipelineRun run_;
  BatchWriter writer_;
  const std::vector<OutputStream*>& streams_;  // the run's distinct streams, the writer's
  std::vector<std::unique_ptr<Slot>> slots_;
  std::optional<SegmentPool> segments_;   // made when the threads start
  std::vector<BatchWriter::Part> parts_;  // the writer's, of the group it writes

  std::mutex mutex_;
  // Each wakes only the threads that wait for it: a batch to analyse for one analysis thread;
  // the oldest unwritten batch analysed or overflowing, for the writer; a batch freed or the
  // writer ended, for the main thread.
  std::vector<std::unique_ptr<std::condition_variable>> workReady_;  // by thread
  std::condition_variable writerWork_;
  std::condition_variable freed_;
  std::vector<std::vector<Slot*>> free_;      // by thread
  std::vector<std::deque<Slot*>> toAnalyse_;  // by thread
  std::deque<Slot*> unwritten_;               // in input order
  size_t threads_ = 1;                        // analysis threads running
  uint64_t lastSequence_ = 0;                 // of the last batch handed out
  bool inputDone_ = false;
  bool stopping_ = false;
  bool writerDone_ = false;
  BatchOutcome failure_;

  std::vector<std::thread> analysisThreads_;
  std::thread writerThread_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_PARALLEL_PIPELINE_H_

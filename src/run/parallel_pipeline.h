// The threads of a run on several cores and the batches they hand to one another.
//
// The main thread fills free batches with input lines and submits them in input order, to the
// analysis threads in turn; each analyses its own batches on a RunState of its own; one writer
// thread hands the analysed batches to the run's files strictly in the order they were
// submitted. A fixed number of batches exists, so a reader that runs ahead waits for a
// batch to be written and freed: memory does not grow with the input.
//
// The first batch that ends in an error (its analysis's, or a failed write) is the last one
// written: the batches after it never reach a file.
#ifndef UDCSPLIT_RUN_PARALLEL_PIPELINE_H_
#define UDCSPLIT_RUN_PARALLEL_PIPELINE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/run_state.h"
#include "run/parallel_batch.h"

namespace udcsplit {

class BatchPipeline : public WriteTurns {
 public:
  // Called now and then by the main thread while it waits, so that it can act on a signal (by
  // throwing).
  using WhileWaiting = std::function<void()>;

  // The run's dialog fields and files in `run`, which must outlive the pipeline. The writer
  // thread keeps `run.lineEnd` (and the journal's notes) at the end of the last batch written;
  // nothing else of `run` may change until the pipeline is finished.
  explicit BatchPipeline(RunState& run);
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
  // and returns that batch's error (none when all were written).
  BatchError Finish(const WhileWaiting& whileWaiting);

  void WaitForTurn(uint64_t sequence) override;

 private:
  // A batch and the analysis thread that it belongs to: each thread analyses its own batches,
  // so that their buffers stay in that core's cache from one batch to the next. Batches go to the
  // threads in turn.
  struct Slot {
    std::unique_ptr<Batch> batch;
    size_t thread = 0;
    bool analysed = false;
  };

  void AnalysisThread(size_t thread);
  void WriterThread();
  void Stop();
  void JoinAll();

  RunState& run_;
  std::vector<std::unique_ptr<Slot>> slots_;

  std::mutex mutex_;
  // Each wakes only the threads that wait for it: a batch to analyse for one analysis thread;
  // the oldest unwritten batch analysed, for the writer; a batch freed or the writer ended, for
  // the main thread; a batch written, for an analysis thread waiting for its turn.
  std::vector<std::unique_ptr<std::condition_variable>> workReady_;  // by thread
  std::condition_variable analysed_;
  std::condition_variable freed_;
  std::condition_variable written_;
  std::vector<std::vector<Slot*>> free_;      // by thread
  std::vector<std::deque<Slot*>> toAnalyse_;  // by thread
  std::deque<Slot*> unwritten_;               // in input order
  size_t threads_ = 1;                        // analysis threads running
  uint64_t lastSequence_ = 0;                 // of the last batch handed out
  uint64_t writtenThrough_ = 0;               // every batch up to this sequence is written
  bool inputDone_ = false;
  bool stopping_ = false;
  bool writerDone_ = false;
  BatchError failure_;

  std::vector<std::thread> analysisThreads_;
  std::thread writer_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_PARALLEL_PIPELINE_H_

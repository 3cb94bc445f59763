// The threads of a run on several cores and the batches they hand to one another.
//
// The main thread fills free batches with input lines and submits them in input order; the
// analysis threads take submitted batches, first come first served, each on a RunState of its
// own; one writer thread hands the analysed batches to the run's files strictly in the order
// they were submitted. A fixed number of batches exists, so a reader that runs ahead waits for a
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

  // The run's dialog fields and files in `run`, which must outlive the pipeline.
  explicit BatchPipeline(const RunState& run);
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
  struct Slot {
    std::unique_ptr<Batch> batch;
    bool analysed = false;
  };

  void AnalysisThread();
  void WriterThread();
  void Stop();
  void JoinAll();

  const RunState& run_;
  std::vector<std::unique_ptr<Slot>> slots_;

  std::mutex mutex_;
  std::condition_variable workReady_;  // a batch to analyse, or the end
  std::condition_variable analysed_;   // the oldest unwritten batch is analysed, or the end
  std::condition_variable written_;    // a batch was written, or the writer ended
  std::vector<Slot*> free_;
  std::deque<Slot*> toAnalyse_;
  std::deque<Slot*> unwritten_;  // in input order
  uint64_t lastSequence_ = 0;    // of the last batch handed out
  uint64_t writtenThrough_ = 0;  // every batch up to this sequence is written
  bool inputDone_ = false;
  bool stopping_ = false;
  bool writerDone_ = false;
  BatchError failure_;

  std::vector<std::thread> analysisThreads_;
  std::thread writer_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_PARALLEL_PIPELINE_H_

// The hand-over of batches between the main thread, the analysis threads and the writer.
#include "run/parallel_pipeline.h"

#include <chrono>
#include <system_error>

#include "output/number_format.h"
#include "platform/quiet_console.h"
#include "platform/threads.h"
#include "run/line_loop.h"

namespace udcsplit {
namespace {

// How often the main thread looks up from a wait.
constexpr std::chrono::milliseconds kWaitStep{20};
// Batches per analysis thread: one being analysed while another is written or read.
constexpr int kBatchesPerThread = 3;
// At most how many batches go to the files in one write each: about a megabyte of log, where a
// write of one batch's third of a megabyte costs the system a seventh more a byte.
constexpr size_t kBatchesPerWrite = 4;

}  // namespace

BatchPipeline::BatchPipeline(RunState& run) : run_(run) {}

BatchPipeline::~BatchPipeline() {
  Stop();
  JoinAll();
}

int BatchPipeline::Start(int threads) {
  free_.resize(static_cast<size_t>(threads));
  toAnalyse_.resize(static_cast<size_t>(threads));
  for (int k = 0; k < threads; ++k) {
    workReady_.push_back(std::make_unique<std::condition_variable>());
  }
  for (size_t thread = 0; thread < free_.size(); ++thread) {
    for (int k = 0; k < kBatchesPerThread; ++k) {
      auto slot = std::make_unique<Slot>();
      slot->batch = std::make_unique<Batch>(run_, *this);
      slot->thread = thread;
      free_[thread].push_back(slot.get());
      slots_.push_back(std::move(slot));
    }
  }
  try {
    writer_ = StartHelperThread([this] { WriterThread(); });
    for (size_t thread = 0; thread < free_.size(); ++thread) {
      analysisThreads_.push_back(StartHelperThread([this, thread] { AnalysisThread(thread); }));
    }
  } catch (const std::system_error&) {
    // Fewer threads than asked for still run the same way; none at all cannot.
    if (analysisThreads_.empty()) {
      Stop();
      JoinAll();
    }
  }
  threads_ = analysisThreads_.size();
  return static_cast<int>(threads_);
}

void BatchPipeline::AnalysisThread(size_t thread) {
  // Keys and signals are the main thread's: the polls inside this thread's scans never fire.
  QuietConsole noKeys;
  RunState s;
  s.console = &noKeys;
  s.options = run_.options;
  s.prefixMark = run_.prefixMark;
  s.startLine = run_.startLine;
  CounterForm lineNumberForm;
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      std::deque<Slot*>& mine = toAnalyse_[thread];
      workReady_[thread]->wait(lock, [&] { return stopping_ || inputDone_ || !mine.empty(); });
      if (stopping_ || mine.empty()) return;
      slot = mine.front();
      mine.pop_front();
    }
    try {
      slot->batch->Analyse(s, lineNumberForm);
    } catch (const BatchCancelled&) {
      return;
    }
    {
      std::lock_guard lock(mutex_);
      slot->analysed = true;
    }
    analysed_.notify_one();
  }
}

void BatchPipeline::WriterThread() {
  std::vector<Slot*> group;
  std::vector<Batch*> batches;
  for (;;) {
    group.clear();
    batches.clear();
    {
      std::unique_lock lock(mutex_);
      analysed_.wait(lock, [&] {
        return stopping_ || (!unwritten_.empty() && unwritten_.front()->analysed) ||
               (inputDone_ && unwritten_.empty());
      });
      if (stopping_ || unwritten_.empty()) break;
      // The batches analysed in a row from the oldest on, up to one that failed: written
      // together, as the system takes fewer, larger writes for less.
      for (Slot* slot : unwritten_) {
        if (!slot->analysed || group.size() == kBatchesPerWrite) break;
        group.push_back(slot);
        batches.push_back(slot->batch.get());
        if (slot->batch->Failed()) break;
      }
    }
    const BatchError error = Batch::WriteOut(batches);
    // Every batch ends at the end of an input line: where the files stand for a recovery.
    if (!error) MarkLineEnd(run_, batches.back()->lastLine());
    {
      std::lock_guard lock(mutex_);
      unwritten_.erase(unwritten_.begin(),
                       unwritten_.begin() + static_cast<std::ptrdiff_t>(group.size()));
      if (error) {
        // Nothing after these batches may reach a file: their successors never get their turn.
        failure_ = error;
        stopping_ = true;
      } else {
        writtenThrough_ = batches.back()->sequence();
        for (Slot* slot : group) {
          slot->analysed = false;
          free_[slot->thread].push_back(slot);
        }
      }
    }
    freed_.notify_one();
    written_.notify_all();
    if (error) {
      for (const auto& ready : workReady_) ready->notify_one();
      break;
    }
  }
  {
    std::lock_guard lock(mutex_);
    writerDone_ = true;
  }
  freed_.notify_one();
  written_.notify_all();
}

Batch* BatchPipeline::FreeBatch(int64_t firstLine, int64_t idWidth,
                                const WhileWaiting& whileWaiting) {
  std::unique_lock lock(mutex_);
  std::vector<Slot*>& free = free_[lastSequence_ % threads_];
  while (!stopping_ && free.empty()) {
    if (!freed_.wait_for(lock, kWaitStep, [&] { return stopping_ || !free.empty(); })) {
      lock.unlock();
      whileWaiting();
      lock.lock();
    }
  }
  if (stopping_) return nullptr;
  Slot* slot = free.back();
  free.pop_back();
  slot->batch->Start(++lastSequence_, firstLine, idWidth);
  return slot->batch.get();
}

void BatchPipeline::Submit(Batch* batch) {
  size_t thread = 0;
  {
    std::lock_guard lock(mutex_);
    for (const auto& slot : slots_) {
      if (slot->batch.get() != batch) continue;
      thread = slot->thread;
      toAnalyse_[thread].push_back(slot.get());
      unwritten_.push_back(slot.get());
    }
  }
  workReady_[thread]->notify_one();
}

BatchError BatchPipeline::Finish(const WhileWaiting& whileWaiting) {
  {
    std::unique_lock lock(mutex_);
    inputDone_ = true;
    for (const auto& ready : workReady_) ready->notify_one();
    analysed_.notify_one();
    while (!writerDone_) {
      if (!freed_.wait_for(lock, kWaitStep, [&] { return writerDone_; })) {
        lock.unlock();
        whileWaiting();
        lock.lock();
      }
    }
  }
  Stop();
  JoinAll();
  return failure_;
}

void BatchPipeline::WaitForTurn(uint64_t sequence) {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [&] { return stopping_ || writtenThrough_ + 1 >= sequence; });
  // A batch whose turn has come finishes its write even when the run is stopping, so that what
  // reaches a file is whole lines.
  if (writtenThrough_ + 1 < sequence) throw BatchCancelled{};
}

void BatchPipeline::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (const auto& ready : workReady_) ready->notify_one();
  analysed_.notify_one();
  freed_.notify_one();
  written_.notify_all();
}

void BatchPipeline::JoinAll() {
  if (writer_.joinable()) writer_.join();
  for (std::thread& thread : analysisThreads_) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace udcsplit

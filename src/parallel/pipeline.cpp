// The hand-over of batches between the main thread, the analysis threads and the writer.
#include "parallel/pipeline.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

#include "loop/loop_text.h"
#include "output/number_format.h"
#include "platform/quiet_console.h"
#include "platform/threads.h"

namespace udcsplit {
namespace {

// How often the main thread looks up from a wait.
constexpr std::chrono::milliseconds kWaitStep{20};
// Batches per analysis thread: one being analysed while another is written or read.
constexpr int kBatchesPerThread = 3;
// At most how many batches go to the files in one write each: about a megabyte of log, where a
// write of one batch's third of a megabyte costs the system a seventh more a byte.
constexpr size_t kBatchesPerWrite = 4;
// Overflow segments per analysis thread, and how many of them only the oldest unwritten batch
// may take. The oldest batch's segments are always written and freed, so with one kept for it
// it always goes on, whatever later batches hold: the pool cannot deadlock.
constexpr size_t kSegmentsPerThread = 4;
constexpr size_t kReservedSegments = 1;

bool HasOverflow(const std::vector<std::vector<Segment*>>& overflow) {
  return std::any_of(overflow.begin(), overflow.end(),
                     [](const std::vector<Segment*>& segments) { return !segments.empty(); });
}

}  // namespace

BatchPipeline::BatchPipeline(const PipelineRun& run)
    : run_(run), writer_(run), streams_(writer_.streams()) {}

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
  const bool events = !run_.sinks.tap.idle() || run_.pieces != nullptr;
  for (size_t thread = 0; thread < free_.size(); ++thread) {
    for (int k = 0; k < kBatchesPerThread; ++k) {
      auto slot = std::make_unique<Slot>();
      slot->batch = std::make_unique<Batch>(run_.sinks, *this, events);
      slot->thread = thread;
      slot->overflow.resize(streams_.size());
      free_[thread].push_back(slot.get());
      slots_.push_back(std::move(slot));
    }
  }
  for (size_t k = 0; k < kSegmentsPerThread * free_.size() + kReservedSegments; ++k) {
    segments_.push_back(std::make_unique<Segment>());
    freeSegments_.push_back(segments_.back().get());
  }
  try {
    writerThread_ = StartHelperThread([this] { WriterThread(); });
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
  LineState s;
  s.config = &run_.config;
  s.console = &noKeys;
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
    slot->batch->Analyse(s, lineNumberForm);
    {
      std::lock_guard lock(mutex_);
      slot->analysed = true;
    }
    writerWork_.notify_one();
  }
}

Segment* BatchPipeline::TakeSegment(std::unique_lock<std::mutex>& lock, uint64_t sequence) {
  segmentFreed_.wait(lock, [&] {
    const bool oldest = writtenThrough_ + 1 == sequence;
    return stopping_ || freeSegments_.size() > (oldest ? 0 : kReservedSegments);
  });
  if (stopping_) return nullptr;
  Segment* segment = freeSegments_.back();
  freeSegments_.pop_back();
  return segment;
}

void BatchPipeline::Overflow(uint64_t sequence, size_t output, std::string_view bytes) {
  while (!bytes.empty()) {
    Segment* segment = nullptr;
    {
      std::unique_lock lock(mutex_);
      segment = TakeSegment(lock, sequence);
    }
    if (segment == nullptr) return;  // the run stopped: this batch is never written
    segment->size = std::min(bytes.size(), Segment::kCapacity);
    std::memcpy(segment->bytes.get(), bytes.data(), segment->size);
    bytes.remove_prefix(segment->size);
    {
      std::lock_guard lock(mutex_);
      for (Slot* slot : unwritten_) {
        if (slot->batch->sequence() == sequence) slot->overflow[output].push_back(segment);
      }
    }
    writerWork_.notify_one();
  }
}

void BatchPipeline::WriterThread() {
  std::vector<Slot*> group;
  std::vector<BatchWriter::Part> parts;
  std::vector<std::vector<Segment*>> taken(streams_.size());
  for (;;) {
    group.clear();
    Slot* overflowing = nullptr;
    {
      std::unique_lock lock(mutex_);
      writerWork_.wait(lock, [&] {
        if (stopping_ || (inputDone_ && unwritten_.empty())) return true;
        return !unwritten_.empty() &&
               (unwritten_.front()->analysed || HasOverflow(unwritten_.front()->overflow));
      });
      if (stopping_ || unwritten_.empty()) break;
      if (!unwritten_.front()->analysed) {
        // The oldest batch is still being analysed: what it has overflowed so far goes now.
        overflowing = unwritten_.front();
        for (size_t k = 0; k < streams_.size(); ++k) taken[k].swap(overflowing->overflow[k]);
      } else {
        // The batches analysed in a row from the oldest on, up to one that failed: written
        // together, as the system takes fewer, larger writes for less.
        for (Slot* slot : unwritten_) {
          if (!slot->analysed || group.size() == kBatchesPerWrite) break;
          group.push_back(slot);
          if (slot->batch->outcome()) break;
        }
      }
    }
    BatchOutcome outcome;
    if (overflowing != nullptr) {
      outcome = writer_.WriteOverflow(*overflowing->batch, taken);
    } else {
      parts.clear();
      for (Slot* slot : group) parts.push_back({slot->batch.get(), &slot->overflow});
      outcome = writer_.WriteGroup(parts);
      // Their segments are written: back to the pool with them.
      for (Slot* slot : group) {
        for (size_t k = 0; k < streams_.size(); ++k) {
          taken[k].insert(taken[k].end(), slot->overflow[k].begin(), slot->overflow[k].end());
          slot->overflow[k].clear();
        }
      }
    }
    {
      std::lock_guard lock(mutex_);
      for (std::vector<Segment*>& segments : taken) {
        freeSegments_.insert(freeSegments_.end(), segments.begin(), segments.end());
        segments.clear();
      }
      if (outcome) {
        // Nothing after this may reach a file.
        failure_ = outcome;
        stopping_ = true;
      } else if (overflowing == nullptr) {
        unwritten_.erase(unwritten_.begin(),
                         unwritten_.begin() + static_cast<std::ptrdiff_t>(group.size()));
        writtenThrough_ = group.back()->batch->sequence();
        for (Slot* slot : group) {
          slot->analysed = false;
          free_[slot->thread].push_back(slot);
        }
      }
    }
    freed_.notify_one();
    segmentFreed_.notify_all();
    if (outcome) {
      for (const auto& ready : workReady_) ready->notify_one();
      break;
    }
  }
  {
    std::lock_guard lock(mutex_);
    writerDone_ = true;
  }
  freed_.notify_one();
  segmentFreed_.notify_all();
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

BatchOutcome BatchPipeline::Finish(const WhileWaiting& whileWaiting) {
  {
    std::unique_lock lock(mutex_);
    inputDone_ = true;
    for (const auto& ready : workReady_) ready->notify_one();
    writerWork_.notify_one();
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

void BatchPipeline::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (const auto& ready : workReady_) ready->notify_one();
  writerWork_.notify_one();
  freed_.notify_one();
  segmentFreed_.notify_all();
}

void BatchPipeline::JoinAll() {
  if (writerThread_.joinable()) writerThread_.join();
  for (std::thread& thread : analysisThreads_) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace udcsplit

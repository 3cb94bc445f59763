// The hand-over of batches between the main thread, the analysis threads and the writer.
#include "parallel/pipeline.h"

#include <algorithm>
#include <array>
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
// Overflow segments per analysis thread, besides those the pool keeps for the oldest batch.
constexpr size_t kSegmentsPerThread = 4;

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
  segments_.emplace(kSegmentsPerThread * free_.size());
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

void BatchPipeline::Overflow(uint64_t sequence, size_t output, std::string_view bytes) {
  while (!bytes.empty()) {
    Segment* segment = segments_->Take(sequence);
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
  std::vector<std::vector<Segment*>> written(streams_.size());
  uint64_t writtenThrough = 0;  // every batch up to this sequence is written
  for (;;) {
    group.clear();
    Slot* overflowing = nullptr;
    {
      std::unique_lock lock(mutex_);
      NextGroup next;
      writerWork_.wait(lock, [&] {
        if (stopping_ || (inputDone_ && unwritten_.empty())) return true;
        next = Next();
        return next.ready();
      });
      if (stopping_ || unwritten_.empty()) break;
      if (next.overflow) {
        overflowing = unwritten_.front();
        for (size_t k = 0; k < streams_.size(); ++k) written[k].swap(overflowing->overflow[k]);
      } else {
        const auto end = unwritten_.begin() + static_cast<std::ptrdiff_t>(next.batches);
        group.assign(unwritten_.begin(), end);
      }
    }
    const BatchOutcome outcome = overflowing != nullptr
                                     ? writer_.WriteOverflow(*overflowing->batch, written)
                                     : WriteGroup(group, written);
    if (outcome) {
      segments_->Stop();  // nothing after this may reach a file
    } else if (!group.empty()) {
      writtenThrough = group.back()->batch->sequence();
    }
    segments_->GiveBack(written, writtenThrough);
    if (!Settle(outcome, group)) break;
  }
  {
    std::lock_guard lock(mutex_);
    writerDone_ = true;
  }
  freed_.notify_one();
}

NextGroup BatchPipeline::Next() const {
  // The rule looks at no more batches than go into one write.
  std::array<UnwrittenBatch, kBatchesPerWrite> oldest;
  size_t count = 0;
  for (const Slot* slot : unwritten_) {
    if (count == oldest.size()) break;
    // A batch's outcome is its analysis thread's until the batch is analysed.
    oldest[count++] = {.analysed = slot->analysed,
                       .overflowing = HasOverflow(slot->overflow),
                       .failed = slot->analysed && static_cast<bool>(slot->batch->outcome())};
  }
  return NextGroupOf(std::span(oldest.data(), count), kBatchesPerWrite);
}

BatchOutcome BatchPipeline::WriteGroup(std::span<Slot* const> group,
                                       std::vector<std::vector<Segment*>>& written) {
  parts_.clear();
  for (Slot* slot : group) parts_.push_back({slot->batch.get(), &slot->overflow});
  const BatchOutcome outcome = writer_.WriteGroup(parts_);
  for (Slot* slot : group) {
    for (size_t k = 0; k < streams_.size(); ++k) {
      written[k].insert(written[k].end(), slot->overflow[k].begin(), slot->overflow[k].end());
      slot->overflow[k].clear();
    }
  }
  return outcome;
}

bool BatchPipeline::Settle(const BatchOutcome& outcome, std::span<Slot* const> group) {
  {
    std::lock_guard lock(mutex_);
    if (outcome) {
      failure_ = outcome;
      stopping_ = true;
    } else {
      unwritten_.erase(unwritten_.begin(),
                       unwritten_.begin() + static_cast<std::ptrdiff_t>(group.size()));
      for (Slot* slot : group) {
        slot->analysed = false;
        free_[slot->thread].push_back(slot);
      }
    }
  }
  freed_.notify_one();
  if (outcome) {
    for (const auto& ready : workReady_) ready->notify_one();
  }
  return !outcome;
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
  if (segments_) segments_->Stop();
}

void BatchPipeline::JoinAll() {
  if (writerThread_.joinable()) writerThread_.join();
  for (std::thread& thread : analysisThreads_) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace udcsplit

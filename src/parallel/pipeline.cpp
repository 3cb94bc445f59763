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
    : run_(run), streams_(Batch::Streams(run.sinks)) {
  for (const OutputStream* stream : streams_) oldestStart_.push_back(stream->Position());
}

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
  const bool events = run_.sinks.listener != nullptr || run_.pieces != nullptr;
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

BatchOutcome BatchPipeline::WriteOverflow(Slot& slot, std::vector<std::vector<Segment*>>& taken) {
  BatchOutcome failed;
  std::vector<std::string_view> blocks;
  // Every file is written even when one fails, as every file is flushed after an error in a run
  // on one thread.
  for (size_t k = 0; k < streams_.size(); ++k) {
    if (taken[k].empty()) continue;
    blocks.clear();
    for (const Segment* segment : taken[k]) blocks.push_back(segment->view());
    try {
      streams_[k]->AppendBlocks(blocks);
    } catch (const RunError& e) {
      if (!failed) failed = {e.number(), loop_text::kPollLabel, slot.batch->firstLine() - 1};
    }
  }
  return failed;
}

BatchOutcome BatchPipeline::WriteGroup(const std::vector<Slot*>& group,
                                       std::vector<std::vector<Segment*>>& taken) {
  Batch& last = *group.back()->batch;
  BatchOutcome failed;
  std::vector<std::string_view> blocks;
  for (size_t k = 0; k < streams_.size(); ++k) {
    blocks.clear();
    for (Slot* slot : group) {
      for (Segment* segment : slot->overflow[k]) {
        blocks.push_back(segment->view());
        taken[k].push_back(segment);
      }
      slot->overflow[k].clear();
      blocks.push_back(slot->batch->TakeOutput(k));
    }
    try {
      streams_[k]->AppendBlocks(blocks);
    } catch (const RunError& e) {
      if (!failed) failed = {e.number(), loop_text::kPollLabel, last.lastLine()};
    }
  }
  // The listeners hear the events of the group; of a batch that failed, first those of its
  // lines analysed whole, so that the journal can note where they end, then the rest.
  const bool lastFailed = static_cast<bool>(last.outcome());
  const bool events = run_.sinks.listener != nullptr || run_.pieces != nullptr;
  // The counts of a batch go with its events, a batch at a time; the failing line's part is
  // counted as its records are heard.
  if (run_.sinks.counts != nullptr && !failed) {
    for (const Slot* slot : group) run_.sinks.counts->Add(slot->batch->counts());
  }
  const auto handOn = [&](Batch& batch, int64_t throughLine) {
    if (!events || failed) return;
    int64_t line = batch.firstLine();
    try {
      batch.events().HandOn(run_.sinks.listener, run_.pieces, batch.firstLine(), throughLine, line);
    } catch (const RunError& e) {
      failed = {e.number(), loop_text::kPollLabel, line};
    }
  };
  for (Slot* slot : group) {
    Batch& batch = *slot->batch;
    handOn(batch, &batch == &last && lastFailed ? last.lastLine() : INT64_MAX);
  }
  // Every batch ends at the end of an input line: where the files stand for a recovery. A batch
  // that failed ends with its failing line's own part, after the end of the line before it.
  if (!failed) {
    try {
      if (lastFailed) {
        run_.lineEnds.MarkAt(last.lastLine(), LastWholeLineEnd(group));
      } else {
        run_.lineEnds.Mark(last.lastLine());
      }
    } catch (const RunError& e) {
      failed = {e.number(), loop_text::kPollLabel, last.lastLine()};
    }
  }
  if (lastFailed) handOn(last, INT64_MAX);
  for (size_t k = 0; k < streams_.size(); ++k) oldestStart_[k] = streams_[k]->Position();
  if (lastFailed) return last.outcome();
  return failed;
}

std::array<uint64_t, 3> BatchPipeline::LastWholeLineEnd(const std::vector<Slot*>& group) const {
  std::vector<uint64_t> at = oldestStart_;
  for (size_t k = 0; k < streams_.size(); ++k) {
    for (size_t b = 0; b + 1 < group.size(); ++b) at[k] += group[b]->batch->Bytes(k);
    at[k] += group.back()->batch->BytesThroughLastLine(k);
  }
  const auto offsetOf = [&](const OutputStream* stream) {
    for (size_t k = 0; k < streams_.size(); ++k) {
      if (streams_[k] == stream) return at[k];
    }
    return uint64_t{0};
  };
  return {offsetOf(run_.sinks.ok), offsetOf(run_.sinks.problems), offsetOf(run_.sinks.log)};
}

void BatchPipeline::WriterThread() {
  std::vector<Slot*> group;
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
    const BatchOutcome outcome =
        overflowing != nullptr ? WriteOverflow(*overflowing, taken) : WriteGroup(group, taken);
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
  if (writer_.joinable()) writer_.join();
  for (std::thread& thread : analysisThreads_) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace udcsplit

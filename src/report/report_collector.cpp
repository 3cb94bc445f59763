// Copying the problems of a run into chunks, and counting the chunks on the collector's thread.
#include "report/report_collector.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/threads.h"

namespace udcsplit {
namespace {

// The texts a chunk holds at the most before it is handed over, whatever its count of problems.
constexpr size_t kChunkBytes = size_t{256} * 1024;
// The chunks' worth of problems, and the bytes, that wake the thread, and that may wait for it.
constexpr size_t kWakingChunks = 4;
constexpr size_t kWakingBytes = size_t{1} * 1024 * 1024;
constexpr size_t kWaitingChunks = 16;
constexpr size_t kWaitingBytes = size_t{4} * 1024 * 1024;

}  // namespace

ReportCollector::ReportCollector(size_t chunkProblems)
    : chunkProblems_(std::max<size_t>(1, chunkProblems)), open_(std::make_unique<EventChunk>()) {
  // Problems arrive in input order, so the first ones heard are those the report lists.
  open_->KeepTextsOf(kListedProblemLimit);
  open_->FullAt(chunkProblems_, kChunkBytes);
}

ReportCollector::~ReportCollector() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ReportCollector::RecordWritten(const RecordEvent& event) {
  if (event.file != RecordFile::kProblems) return;
  open_->AddProblem(event);
  if (open_->full()) HandOver(*open_);
}

void ReportCollector::ChunkWritten(EventChunk& chunk) {
  // What was heard one by one, or kept in the open chunk in place, comes first.
  HandOver(*open_);
  if (&chunk == open_.get()) return;
  // A batch's problems keep their texts: they count against the listing's allowance.
  open_->KeepTextsOf(open_->textsLeft() - std::min(open_->textsLeft(), chunk.size()));
  HandOver(chunk);
}

void ReportCollector::HandOver(EventChunk& chunk) {
  if (chunk.empty()) return;
  if (!threadless_ && !thread_.joinable()) {
    try {
      thread_ = StartHelperThread([this] { Work(); });
    } catch (const std::system_error&) {
      threadless_ = true;
    }
  }
  if (threadless_) {
    counter_.Count(chunk);
    chunk.Clear();
    return;
  }
  std::unique_ptr<EventChunk> full;
  {
    std::unique_lock lock(mutex_);
    const auto room = [&] {
      return waiting_.empty() ||
             (waitingProblems_ + chunk.size() <= kWaitingChunks * chunkProblems_ &&
              waitingBytes_ + chunk.bytes() <= kWaitingBytes);
    };
    if (!room()) {
      // The thread may sleep on fewer problems than wake it.
      changed_.notify_all();
      callerWaits_ = true;
      changed_.wait(lock, room);
      callerWaits_ = false;
    }
    if (spare_.size() > kRestingChunks) {
      full = std::move(spare_.front());
      spare_.pop_front();
    }
  }
  if (full == nullptr) full = std::make_unique<EventChunk>();
  // The problems kept in place were streamed: they reach the thread before the chunk does.
  FenceStreamedStores();
  full->Swap(chunk);
  bool wake = false;
  {
    std::lock_guard lock(mutex_);
    waitingProblems_ += full->size();
    waitingBytes_ += full->bytes();
    waiting_.push_back(std::move(full));
    // The thread is woken for many chunks at a time, and then counts all that wait: a wake-up
    // costs the thread that writes the files a system call and, on a virtual machine, an
    // interrupt sent to another processor (some 10 microseconds each).
    wake = waitingProblems_ >= kWakingChunks * chunkProblems_ || waitingBytes_ >= kWakingBytes;
  }
  if (wake) changed_.notify_all();
}

void ReportCollector::LetThreadEnd() {
  if (!ThreadRuns()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  // What comes after is counted on the caller's thread; the destructor joins this one.
  threadless_ = true;
}

void ReportCollector::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(
        lock, [this] { return !waiting_.empty() || stopping_ || (restHandedOver_ && !ranked_); });
    if (waiting_.empty()) {
      if (stopping_) return;
      FinishRest(lock);
      continue;
    }
    std::unique_ptr<EventChunk> chunk = std::move(waiting_.front());
    waiting_.pop_front();
    waitingProblems_ -= chunk->size();
    waitingBytes_ -= chunk->bytes();
    counting_ = true;
    lock.unlock();
    bool failed = false;
    try {
      counter_.Count(*chunk);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    chunk->Clear();
    lock.lock();
    counting_ = false;
    outOfMemory_ = outOfMemory_ || failed;
    try {
      spare_.push_back(std::move(chunk));
    } catch (const std::bad_alloc&) {
      // The chunk is freed instead of kept for the next hand-over.
    }
    // The caller waits for room, or for the last chunk (Drain): not woken for each chunk.
    if (callerWaits_ || waiting_.empty()) changed_.notify_all();
  }
}

void ReportCollector::FinishRest(std::unique_lock<std::mutex>& lock) {
  counting_ = true;
  // No chunk is handed over after the rest: the spare ones go too.
  std::deque<std::unique_ptr<EventChunk>> spare;
  spare.swap(spare_);
  lock.unlock();
  bool failed = false;
  try {
    counter_.Rank();
  } catch (const std::bad_alloc&) {
    failed = true;
  }
  // Given back here, not by the caller as it writes the report: some megabytes of pages.
  counter_.FreeTally();
  spare.clear();
  lock.lock();
  counting_ = false;
  ranked_ = true;
  outOfMemory_ = outOfMemory_ || failed;
  changed_.notify_all();
}

void ReportCollector::HandOverTheRest() {
  if (!ThreadRuns()) return;
  HandOver(*open_);
  {
    std::lock_guard lock(mutex_);
    restHandedOver_ = true;
  }
  changed_.notify_all();
}

void ReportCollector::Drain() {
  if (!ThreadRuns()) {
    // Fewer problems than a chunk holds, no thread, or the thread let go: nothing runs beside
    // the caller.
    counter_.Count(*open_);
    open_->Clear();
    return;
  }
  HandOver(*open_);
  changed_.notify_all();
  std::unique_lock lock(mutex_);
  changed_.wait(lock,
                [this] { return waiting_.empty() && !counting_ && (!restHandedOver_ || ranked_); });
  if (outOfMemory_) throw std::bad_alloc();
}

const ReportFigures& ReportCollector::figures() {
  Drain();
  // Ranked on the thread at a clean end; else now, the tally kept for what comes after.
  if (!ranked_) counter_.Rank();
  static_cast<RecordCounts&>(counter_.figures()) = counts_;
  return counter_.figures();
}

ReportFigures ReportCollector::TakeFigures() {
  figures();
  LetThreadEnd();
  ReportFigures taken = std::move(counter_.figures());
  counter_.Reset();
  counts_ = RecordCounts();
  {
    std::lock_guard lock(mutex_);
    restHandedOver_ = false;
    ranked_ = false;
  }
  open_->KeepTextsOf(kListedProblemLimit);
  return taken;
}

}  // namespace udcsplit

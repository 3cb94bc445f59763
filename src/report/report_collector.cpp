// Copying the problems of a run into chunks, and counting the chunks on the collector's thread.
#include "report/report_collector.h"

#include <algorithm>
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

}  // namespace

ReportCollector::ReportCollector(size_t chunkProblems)
    : chunkProblems_(std::max<size_t>(1, chunkProblems)),
      open_(std::make_unique<EventChunk>()),
      waiting_(std::make_unique<EventChunk>()) {}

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
  // Problems arrive in input order, so the first ones heard are those the report lists.
  open_->Add(event, heard_ < kListedProblemLimit);
  ++heard_;
  if (open_->size() >= chunkProblems_ || open_->textSize() >= kChunkBytes) HandOver();
}

void ReportCollector::ChunkWritten(const EventChunk& chunk) {
  for (size_t k = 0; k < chunk.size(); ++k) {
    // Only records of the problem-items file come whole, as this listener wants no other.
    if (chunk[k].lineEnd || chunk[k].file != RecordFile::kProblems) {
      RecordListener::ChunkWritten(chunk);
      return;
    }
  }
  open_->Append(chunk);
  heard_ += chunk.size();
  if (open_->size() >= chunkProblems_ || open_->textSize() >= kChunkBytes) HandOver();
}

void ReportCollector::HandOver() {
  if (!threadless_ && !thread_.joinable()) {
    try {
      thread_ = StartHelperThread([this] { Work(); });
    } catch (const std::system_error&) {
      threadless_ = true;
    }
  }
  if (threadless_) {
    CountChunk(*open_);
    open_->Clear();
    return;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !handed_; });
    std::swap(open_, waiting_);
    handed_ = true;
  }
  changed_.notify_all();
  open_->Clear();
}

void ReportCollector::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return handed_ || stopping_; });
    if (!handed_) return;
    const EventChunk& chunk = *waiting_;
    lock.unlock();
    bool failed = false;
    try {
      CountChunk(chunk);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    lock.lock();
    outOfMemory_ = outOfMemory_ || failed;
    handed_ = false;
    changed_.notify_all();
  }
}

void ReportCollector::Drain() {
  if (!open_->empty()) {
    if (thread_.joinable()) {
      HandOver();
    } else {
      // Fewer problems than a chunk holds, or no thread: nothing runs beside the caller.
      CountChunk(*open_);
      open_->Clear();
    }
  }
  if (!thread_.joinable()) return;
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !handed_; });
  if (outOfMemory_) throw std::bad_alloc();
}

void ReportCollector::CountChunk(const EventChunk& chunk) {
  for (size_t k = 0; k < chunk.size(); ++k) CountProblem(chunk.EventAt(k));
}

void ReportCollector::CountProblem(const RecordEvent& event) {
  ++figures_.problemsByReason[static_cast<size_t>(event.reason)];
  if (event.line != lastProblemLine_) {
    ++figures_.problemLines;
    lastProblemLine_ = event.line;
  }
  figures_.problems.Add([&event] {
    return ListedProblem{event.line,
                         std::string(event.itemId),
                         std::string(event.notation),
                         std::string(event.component),
                         event.kind,
                         event.reason};
  });
  figures_.notations.Count(event.notation, event.reason);
}

const ReportFigures& ReportCollector::figures() {
  Drain();
  return figures_;
}

ReportFigures ReportCollector::TakeFigures() {
  Drain();
  ReportFigures taken = std::move(figures_);
  figures_ = ReportFigures();
  lastProblemLine_ = 0;
  heard_ = 0;
  return taken;
}

}  // namespace udcsplit

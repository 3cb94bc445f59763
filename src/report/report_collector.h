// The listener that gathers a report's figures from the records of a run.
//
// The run counts every record for it, where the records are written (counts(),
// base/record_counts.h); the collector itself hears of the problem records only
// (WantsEveryRecord is false) and ignores any other it is told of. It copies each problem's
// notation (and the id and component of those it lists) into a chunk of bounded size, and hands
// a full chunk to a thread of its own, which counts the
// problems by reason, keeps the first kListedProblemLimit of them and tallies their notations:
// so the thread that writes the run's files pays a copy per problem, not the tally's look-ups in
// a table larger than its cache. Where no thread can be started, it counts a chunk itself.
//
// One thread calls it, in input order (base/record_event.h); its own thread is hidden behind it.
// It makes no system call per record and, once its two chunks have grown, no allocation but the
// copies of the first problems and the bytes of each new notation.
#ifndef UDCSPLIT_REPORT_REPORT_COLLECTOR_H_
#define UDCSPLIT_REPORT_REPORT_COLLECTOR_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "base/event_chunk.h"
#include "base/record_counts.h"
#include "base/record_event.h"
#include "report/report_figures.h"

namespace udcsplit {

class ReportCollector : public RecordListener {
 public:
  // How many problems a chunk holds before it is handed over.
  static constexpr size_t kChunkProblems = 4096;

  explicit ReportCollector(size_t chunkProblems = kChunkProblems);
  ~ReportCollector() override;
  ReportCollector(const ReportCollector&) = delete;
  ReportCollector& operator=(const ReportCollector&) = delete;

  void RecordWritten(const RecordEvent& event) override;
  bool WantsEveryRecord() const override { return false; }
  // Takes the chunk's problems in one copy.
  void ChunkWritten(const EventChunk& chunk) override;

  // Where the run counts every record (RecordSinks::counts).
  RecordCounts& counts() { return figures_; }

  // The figures so far, once every problem heard is counted. Throws std::bad_alloc when the
  // counting ran out of memory.
  const ReportFigures& figures();
  // Hands the figures over at the run's end; the collector is empty after it. Throws as
  // figures().
  ReportFigures TakeFigures();

 private:
  // Hands the open chunk over to the thread, once the one before is counted.
  void HandOver();
  // Counts what is left in the open chunk and waits for the thread.
  void Drain();
  void Work();
  void CountChunk(const EventChunk& chunk);
  void CountProblem(const RecordEvent& event);

  ReportFigures figures_;
  int64_t lastProblemLine_ = 0;
  size_t heard_ = 0;  // the problems handed to the chunks
  size_t chunkProblems_;
  std::unique_ptr<EventChunk> open_;  // filled by the caller
  // REQUIRES: mutex_ held for the members below it; `waiting_` is counted by the thread alone
  // while `handed_` is set.
  std::unique_ptr<EventChunk> waiting_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool handed_ = false;
  bool stopping_ = false;
  bool outOfMemory_ = false;
  bool threadless_ = false;  // a thread could not be started: the caller counts
  std::thread thread_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_COLLECTOR_H_

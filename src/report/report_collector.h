// The listener that gathers a report's figures from the records of a run.
//
// The run counts every record for it, where the records are written (counts(),
// output/record_counts.h); the collector itself hears of the problem records only
// (WantsEveryRecord is false) and ignores any other it is told of. Heard one by one, a problem's
// notation (and the id and component of those it lists) is copied into a chunk of bounded size;
// a run on one thread with no other listener keeps its problems in that chunk itself, with no
// call (problems()); a batch's chunk of problems it takes whole, without a copy. A thread of its
// own counts the chunks, in the order they came: the problems by reason, the first
// kListedProblemLimit of them and the tally of their notations. So the thread that writes the
// run's files pays a copy per problem on one thread and a hand-over per batch on several, not the
// tally's look-ups in a table larger than its cache. Where no thread can be started, the caller
// counts a chunk itself.
//
// One thread calls it, in input order (output/record_listener.h); its own thread is hidden behind
// it. Memory stays bounded: 16 chunks' worth of problems, and 4 MiB, wait for the thread at the
// most (a caller that gets that far ahead waits), and the chunks are reused, kRestingChunks of them
// resting at a time.
#ifndef UDCSPLIT_REPORT_REPORT_COLLECTOR_H_
#define UDCSPLIT_REPORT_REPORT_COLLECTOR_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "base/record_event.h"
#include "output/apart.h"
#include "output/event_chunk.h"
#include "output/record_counts.h"
#include "output/record_listener.h"
#include "report/problem_counter.h"
#include "report/report_figures.h"

namespace udcsplit {

class ReportCollector : public RecordListener {
 public:
  // How many problems a chunk holds before it is handed over.
  static constexpr size_t kChunkProblems = 1024;
  // How many counted chunks rest before one is filled again. The cache of the core that counted
  // a chunk still holds it for a while; filled again at once, each of its cache lines would be
  // fetched back from that core, and the caller waits for every such trip.
  static constexpr size_t kRestingChunks = 16;

  explicit ReportCollector(size_t chunkProblems = kChunkProblems);
  ~ReportCollector() override;
  ReportCollector(const ReportCollector&) = delete;
  ReportCollector& operator=(const ReportCollector&) = delete;

  void RecordWritten(const RecordEvent& event) override;
  // The problems only, every record counted, and on one thread the problems kept in place.
  Needs needs() override { return {false, &counts_, open_.get()}; }
  // Takes the chunk's events whole, leaving it empty. REQUIRES: records of the problem-items
  // file only, which is all a run tells a listener that does not want every record.
  void ChunkWritten(EventChunk& chunk) override;

  // Where the run counts every record (needs().counts).
  RecordCounts& counts() { return counts_; }

  // Hands over the problems kept so far, the last of the run, and wakes the thread without
  // waiting for it: at the run's clean end the thread counts the last problems, ranks the
  // notations and gives the tally's memory back while the caller closes the run's files.
  // REQUIRES: no problem heard after it, until the figures are taken.
  void HandOverTheRest();

  // The figures so far, once every problem heard is counted. Throws std::bad_alloc when the
  // counting ran out of memory.
  const ReportFigures& figures();
  // Hands the figures over at the run's end; the collector is empty after it, and its thread
  // ends while the caller writes the report (from then on the caller counts). Throws as
  // figures().
  ReportFigures TakeFigures();

 private:
  // Hands the events of `chunk` over to the thread, leaving it empty, with the room of a chunk
  // counted before.
  void HandOver(EventChunk& chunk);
  // Whether the thread counts the chunks handed over (else the caller does).
  bool ThreadRuns() const { return !threadless_ && thread_.joinable(); }
  // Counts what is left in the open chunk and waits for the thread.
  void Drain();
  // Lets the thread end, with nothing left for it: its memory is given back while the caller
  // goes on.
  void LetThreadEnd();
  void Work();
  // On the thread, after the rest: ranks the notations into the figures, and empties the tally
  // and the spare chunks.
  // `lock` is held on entry and on return.
  void FinishRest(std::unique_lock<std::mutex>& lock);

  // The caller's, written for every line and every record. The counts stand apart from the
  // figures that the collector's thread writes (output/apart.h), and join them when drained.
  alignas(kApartBytes) RecordCounts counts_;
  size_t chunkProblems_;
  std::unique_ptr<EventChunk> open_;  // filled by the caller, one problem at a time
  // The collector's thread's, or the caller's where no thread runs, or once it is drained.
  alignas(kApartBytes) ProblemCounter counter_;
  alignas(kApartBytes) std::mutex mutex_;
  std::condition_variable changed_;
  // REQUIRES: mutex_ held for the members below, but for the chunk that the thread counts.
  std::deque<std::unique_ptr<EventChunk>> waiting_;  // handed over, in input order
  size_t waitingProblems_ = 0;
  size_t waitingBytes_ = 0;
  // Counted and empty, for the next hand-over: the oldest first, once kRestingChunks younger
  // ones rest behind it.
  std::deque<std::unique_ptr<EventChunk>> spare_;
  bool counting_ = false;        // the thread counts a chunk it took, or ranks the notations
  bool restHandedOver_ = false;  // HandOverTheRest was called
  bool ranked_ = false;          // the thread ranked the notations after the rest
  bool callerWaits_ = false;     // for room among the waiting chunks
  bool stopping_ = false;
  bool outOfMemory_ = false;
  bool threadless_ = false;  // a thread could not be started: the caller counts
  std::thread thread_;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_COLLECTOR_H_

// The report's figures of the problems of a run, counted from chunks of problem events in input
// order: the problems by reason, the lines that have any, the first ones listed and the tally of
// their notations, ranked at the end. Plain counting, on whichever thread is handed the chunks
// (report/report_collector hands them over).
#ifndef UDCSPLIT_REPORT_PROBLEM_COUNTER_H_
#define UDCSPLIT_REPORT_PROBLEM_COUNTER_H_

#include <cstdint>

#include "base/record_event.h"
#include "output/event_chunk.h"
#include "report/notation_tally.h"
#include "report/report_figures.h"

namespace udcsplit {

class ProblemCounter {
 public:
  // Counts the problems of `chunk`, after those counted before. Throws std::bad_alloc.
  void Count(const EventChunk& chunk);
  // Ranks the tally's notations into the figures. Throws std::bad_alloc.
  void Rank();
  // Gives the tally's memory back, once ranked.
  void FreeTally() { tally_ = NotationTally(); }

  ReportFigures& figures() { return figures_; }
  // Starts anew, for the next run.
  void Reset();

 private:
  void CountProblem(const RecordEvent& event);

  ReportFigures figures_;
  NotationTally tally_;  // the problems of each notation, ranked into the figures at the end
  int64_t lastProblemLine_ = 0;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_PROBLEM_COUNTER_H_

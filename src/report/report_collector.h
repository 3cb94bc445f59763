// The listener that gathers a report's figures from the records of a run.
//
// Called for every record of every line, it makes no system call and, in the common case, no
// allocation: counters, a comparison with the notation of the problem before, and a copy of
// the texts for the first kListedProblemLimit problems only. It expects the events in input
// order, as both loops give them (base/record_event.h), and needs no lock: one thread calls it.
#ifndef UDCSPLIT_REPORT_REPORT_COLLECTOR_H_
#define UDCSPLIT_REPORT_REPORT_COLLECTOR_H_

#include <cstdint>

#include "base/record_event.h"
#include "report/report_figures.h"

namespace udcsplit {

class ReportCollector : public RecordListener {
 public:
  void RecordWritten(const RecordEvent& event) override;
  void LineAnalysed(int64_t line) override;

  const ReportFigures& figures() const { return figures_; }
  // Hands the figures over at the run's end; the collector is empty after it.
  ReportFigures TakeFigures();

 private:
  void SeeLine(int64_t line) {
    if (figures_.firstLine == 0) figures_.firstLine = line;
    figures_.lastLine = line;
  }
  void CountProblem(const RecordEvent& event);

  ReportFigures figures_;
  int64_t lastProblemLine_ = 0;
  // The first two characters of the components of every other kind are counted here, so that
  // no branch on the kind is taken (and mispredicted) for every record.
  DigitGrid otherKinds_{};
};

}  // namespace udcsplit

#endif  // UDCSPLIT_REPORT_REPORT_COLLECTOR_H_

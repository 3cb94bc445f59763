// The report of a run (--report=FILE) as the run keeps it: the collector among its record
// listeners, what the run tells it of itself, the MARC records the input skipped, and the file,
// opened with the other outputs at the start and written when the run ends, however it ends.
//
// The file is opened (emptied, and locked as the outputs are) at the start, so that a name that
// cannot be written fails before the first line; its bytes are written only at the end.
#ifndef UDCSPLIT_RUN_RUN_REPORT_H_
#define UDCSPLIT_RUN_RUN_REPORT_H_

#include <cstdint>
#include <memory>
#include <string>

#include "marc/marc_input.h"
#include "output/output_stream.h"
#include "platform/byte_streams.h"
#include "report/report.h"
#include "report/report_collector.h"
#include "report/run_facts.h"

namespace udcsplit {

// How a run ended, as the run's states know it.
struct ReportedEnd {
  ReportedEnd(RunEnding endingValue, int status, int64_t lastLine)
      : ending(endingValue), exitStatus(status), linesRead(lastLine) {}

  RunEnding ending;
  int exitStatus;
  int64_t linesRead;           // the line the summary or the error report names
  bool stoppedInLine = false;  // kStopped: a key while a line was analysed
  int errorNumber = 0;         // kError: the error report's number, step and line
  std::string errorStep;
  int64_t errorLine = 0;
  int signal = 0;  // kSignal
};

class RunReport : public marc::SkipListener {
 public:
  // `file` is the report's file, opened for writing from its beginning, in `form`.
  RunReport(std::unique_ptr<ByteSink> file, ReportForm form);

  ReportCollector& collector() { return collector_; }
  // What the run tells of itself before it ends: its files, its start, its threads.
  RunFacts& facts() { return facts_; }

  void RecordSkipped(int64_t number, uint64_t offset, marc::RecordFault fault) override;

  // Writes the report of the run that ended as `end` and closes the file. A report is written
  // once: a later call does nothing. Throws RunError.
  void Write(const ReportedEnd& end);
  // As Write, without reporting a failure: for the ends whose own outcome is reported.
  void WriteQuietly(const ReportedEnd& end) noexcept;

 private:
  OutputStream out_;
  ReportForm form_;
  ReportCollector collector_;
  RunFacts facts_;
  bool written_ = false;
};

}  // namespace udcsplit

#endif  // UDCSPLIT_RUN_RUN_REPORT_H_

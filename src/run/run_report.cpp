// Gathering the report of a run and writing it at the end.
#include "run/run_report.h"

#include <new>
#include <utility>

#include "base/run_error.h"

namespace udcsplit {

// Gathers skipped MARC records and run facts in memory while the run goes on, then joins them with
// the collector's figures and the way the run ended into one report, written at most once.
RunReport::RunReport(std::unique_ptr<ByteSink> file, ReportForm form)
    : out_(std::move(file)), form_(form) {}

void RunReport::RecordSkipped(int64_t number, uint64_t offset, marc::RecordFault fault) {
  facts_.skippedRecords.Add([&] { return SkippedRecord{number, offset, fault}; });
}

void RunReport::Write(const ReportedEnd& end) {
  if (written_) return;
  // Set before the writing, because the next line moves the facts out: a second try after a
  // failure would report emptied data.
  written_ = true;
  Report report{std::move(facts_), collector_.TakeFigures()};
  RunFacts& facts = report.facts;
  facts.ending = end.ending;
  facts.exitStatus = end.exitStatus;
  facts.linesRead = end.linesRead;
  facts.stoppedInLine = end.stoppedInLine;
  facts.errorNumber = end.errorNumber;
  facts.errorStep = end.errorStep;
  facts.errorLine = end.errorLine;
  facts.signal = end.signal;
  WriteReport(report, form_, out_);
}

void RunReport::WriteQuietly(const ReportedEnd& end) noexcept {
  try {
    Write(end);
  } catch (const RunError&) {
    out_.CloseQuietly();
  } catch (const std::bad_alloc&) {
    // Caught too, since an exception leaving a noexcept function would end the program.
    out_.CloseQuietly();
  }
}

}  // namespace udcsplit

// Counting the records of a run for its report.
#include "report/report_collector.h"

#include <utility>

namespace udcsplit {
namespace {

// The digit at `at` of `text`, or kNoDigit.
size_t DigitAt(std::string_view text, size_t at) {
  if (text.size() <= at) return kNoDigit;
  const unsigned digit = static_cast<unsigned char>(text[at]) - unsigned{'0'};
  return digit < 10 ? digit : kNoDigit;
}

}  // namespace

void ReportCollector::RecordWritten(const RecordEvent& event) {
  const size_t file = IndexOf(event.file);
  ++figures_.records[static_cast<size_t>(event.kind)][file];
  SeeLine(event.line);
  DigitGrid& grid = event.kind == ComponentKind::kMain ? figures_.mainNumbers : otherKinds_;
  ++grid[DigitAt(event.component, 0)][DigitAt(event.component, 1)][file];
  if (event.file == RecordFile::kProblems) CountProblem(event);
}

void ReportCollector::LineAnalysed(int64_t line) {
  ++figures_.linesAnalysed;
  SeeLine(line);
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

ReportFigures ReportCollector::TakeFigures() {
  ReportFigures taken = std::move(figures_);
  figures_ = ReportFigures();
  lastProblemLine_ = 0;
  return taken;
}

}  // namespace udcsplit

// Counting the records of a run for its report.
#include "report/report_collector.h"

#include <utility>

namespace udcsplit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void ReportCollector::RecordWritten(const RecordEvent& event) {
  const size_t file = IndexOf(event.file);
  ++figures_.records[static_cast<size_t>(event.kind)][file];
  SeeLine(event.line);
  if (event.kind == ComponentKind::kMain) CountMainNumber(event.component, file);
  if (event.file == RecordFile::kProblems) CountProblem(event);
}

void ReportCollector::LineAnalysed(int64_t line) {
  ++figures_.linesAnalysed;
  SeeLine(line);
}

void ReportCollector::CountMainNumber(std::string_view number, size_t file) {
  if (number.empty() || !IsDigit(number[0])) {
    ++figures_.unclassed[file];
    return;
  }
  MainClassCounts& counts = figures_.classes[static_cast<size_t>(number[0] - '0')];
  ++counts.numbers[file];
  if (number.size() > 1 && IsDigit(number[1])) {
    ++counts.divisions[static_cast<size_t>(number[1] - '0')][file];
  } else {
    ++counts.undivided[file];
  }
}

void ReportCollector::CountProblem(const RecordEvent& event) {
  ++figures_.problemsByReason[static_cast<size_t>(event.reason)];
  if (event.line != lastProblemLine_) {
    ++figures_.problemLines;
    lastProblemLine_ = event.line;
  }
  figures_.problems.Add([&event] {
    return ListedProblem{event.line,           std::string(event.itemId),
                         std::string(event.notation), std::string(event.component),
                         event.kind,           event.reason};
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

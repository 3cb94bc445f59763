// What the report costs a run: the records of a real run, read from its CSV table
// (udcsplit --table=FILE.csv), are counted and handed to the report's collector as the run would
// count and hand them, against a listener that reads every record; the time on the run's thread,
// and until the collector's thread has counted every problem; then the HTML and JSON reports of
// those figures are written into memory.
//
//   udcsplit_report_bench TABLE.csv [REPEAT]
//
// The table gives no problem's reason, so each problem record takes one by its notation's
// hash; the collector's cost does not depend on which. Prints nanoseconds per record (the best
// of REPEAT passes, default 7), the reports' sizes and the time to write them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "output/output_stream.h"
#include "report/html_report.h"
#include "report/json_report.h"
#include "report/report_collector.h"

namespace {

using udcsplit::ComponentKind;
using udcsplit::RecordEvent;
using udcsplit::RecordFile;

// Cuts one CSV row into its cells, quotes undone.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (size_t k = 0; k < row.size(); ++k) {
    const char c = row[k];
    if (quoted && c == '"' && k + 1 < row.size() && row[k + 1] == '"') {
      cells.back() += '"';
      ++k;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

ComponentKind KindOf(const std::string& name) {
  for (int k = 0; k <= static_cast<int>(ComponentKind::kTime); ++k) {
    if (udcsplit::KindName(static_cast<ComponentKind>(k)) == name) {
      return static_cast<ComponentKind>(k);
    }
  }
  return ComponentKind::kNone;
}

// The texts of all records stand one after the other in one string, as a run's output buffer
// holds them, so that a pass reads memory in order instead of chasing a string per record.
struct Record {
  int64_t line;
  std::string_view id, notation, component;
  ComponentKind kind;
  RecordFile file;
  udcsplit::ProblemReason reason;
};

// Reads what the collector reads of every event and nothing more.
class ReadingListener : public udcsplit::RecordListener {
 public:
  void RecordWritten(const RecordEvent& event) override {
    sum_ += event.line + static_cast<int64_t>(event.kind) + event.notation.size() +
            (event.component.empty() ? 0 : event.component[0]);
  }
  int64_t sum_ = 0;
};

// Hands the records to `listener` as a run does: every record is counted into `counts` (when
// given) where the run writes it, and the listener hears of the records it wants. Not inlined, so
// that every call goes through the listener's table as in a run.
[[gnu::noinline]] double Pass(const std::vector<Record>& records,
                              udcsplit::RecordListener& listener, udcsplit::RecordCounts* counts) {
  const auto start = std::chrono::steady_clock::now();
  const bool every = listener.WantsEveryRecord();
  int64_t line = 0;
  for (const Record& r : records) {
    if (r.line != line) {
      if (line != 0) {
        if (counts != nullptr) counts->LineAnalysed();
        if (every) listener.LineAnalysed(line);
      }
      line = r.line;
      if (counts != nullptr) counts->LineBegun(line);
    }
    if (counts != nullptr) counts->Record(r.kind, r.file, r.component);
    if (every || r.file == RecordFile::kProblems) {
      listener.RecordWritten({r.line, r.id, r.notation, r.component, r.kind, r.file, r.reason});
    }
  }
  if (counts != nullptr) counts->LineAnalysed();
  if (every) listener.LineAnalysed(line);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class CountingSink : public udcsplit::ByteSink {
 public:
  void Write(std::string_view bytes) override { size += bytes.size(); }
  void Close() override {}
  size_t size = 0;
};

const char* English(const char* text) { return text; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: udcsplit_report_bench TABLE.csv [REPEAT]\n";
    return 2;
  }
  const int repeat = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  std::ifstream in(argv[1], std::ios::binary);
  std::vector<Record> records;
  std::vector<size_t> offsets;  // of each record's id, notation and component in `texts`
  std::string texts;
  std::string row;
  std::getline(in, row);  // the header
  while (std::getline(in, row)) {
    if (!row.empty() && row.back() == '\r') row.pop_back();
    const std::vector<std::string> cells = Cells(row);
    if (cells.size() != 6) continue;
    const bool problem = cells[5] != "OK.TXT";
    const auto reason =
        problem ? static_cast<udcsplit::ProblemReason>(1 + std::hash<std::string>{}(cells[2]) % 5)
                : udcsplit::ProblemReason::kNone;
    for (int k = 1; k <= 3; ++k) {
      offsets.push_back(texts.size());
      texts += cells[static_cast<size_t>(k)];
    }
    records.push_back({std::stoll(cells[0]),
                       {},
                       {},
                       {},
                       KindOf(cells[4]),
                       problem ? RecordFile::kProblems : RecordFile::kProcessed,
                       reason});
  }
  offsets.push_back(texts.size());
  for (size_t k = 0; k < records.size(); ++k) {
    const auto text = [&](size_t n) {
      return std::string_view(texts).substr(offsets[n], offsets[n + 1] - offsets[n]);
    };
    records[k].id = text(3 * k);
    records[k].notation = text(3 * k + 1);
    records[k].component = text(3 * k + 2);
  }
  double bestNothing = 1e9;
  double bestCollector = 1e9;
  double bestReady = 1e9;
  udcsplit::Report report;
  for (int k = 0; k < repeat; ++k) {
    ReadingListener nothing;
    bestNothing = std::min(bestNothing, Pass(records, nothing, nullptr));
    udcsplit::ReportCollector collector;
    const auto start = std::chrono::steady_clock::now();
    bestCollector = std::min(bestCollector, Pass(records, collector, &collector.counts()));
    udcsplit::ReportFigures figures = collector.TakeFigures();
    bestReady = std::min(
        bestReady, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (k == 0) report.figures = std::move(figures);
  }
  const double n = static_cast<double>(records.size());
  std::printf("records: %zu (%lld problems, %zu distinct problem notations)\n", records.size(),
              static_cast<long long>(report.figures.problems.total()),
              report.figures.notations.distinct());
  std::printf("a listener that reads every record:  %.2f ns a record\n", bestNothing * 1e9 / n);
  std::printf("the report, on the run's thread:     %.2f ns a record (%.1f ms for all)\n",
              bestCollector * 1e9 / n, bestCollector * 1e3);
  std::printf("the report, until its figures stand: %.2f ns a record (%.1f ms for all)\n",
              bestReady * 1e9 / n, bestReady * 1e3);
  for (const bool html : {true, false}) {
    auto sink = std::make_unique<CountingSink>();
    CountingSink* counted = sink.get();
    const auto start = std::chrono::steady_clock::now();
    udcsplit::OutputStream out(std::move(sink));
    if (html) {
      udcsplit::WriteHtmlReport(report, out, &English);
    } else {
      udcsplit::WriteJsonReport(report, out);
    }
    out.Close();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s report: %zu bytes, written in %.1f ms\n", html ? "HTML" : "JSON", counted->size,
                seconds * 1e3);
  }
  return 0;
}

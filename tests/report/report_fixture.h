// Runs of record events for the report's tests: a small one written out record by record, and a
// larger one made from a few dozen catalogue notations, as a browser shows it.
#ifndef UDCSPLIT_TESTS_REPORT_REPORT_FIXTURE_H_
#define UDCSPLIT_TESTS_REPORT_REPORT_FIXTURE_H_

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/record_event.h"
#include "report/report.h"
#include "report/report_collector.h"

namespace udcsplit::testing {

struct FixtureRecord {
  int64_t line;
  std::string itemId;
  std::string notation;
  std::string component;
  ComponentKind kind;
  RecordFile file = RecordFile::kProcessed;
  ProblemReason reason = ProblemReason::kNone;
};

// Counts the record `r` into `counts` as the run does where it writes it.
inline void CountRecord(RecordCounts& counts, const FixtureRecord& r) {
  counts.Record(r.kind, r.file);
  if (r.kind == ComponentKind::kMain) counts.MainNumber(r.component, r.file);
}

// Hands the records to `listener` in order as a run does: every record, and the end of every
// line after its last record, to a listener that wants every record, else the problem records
// only; and counts every record and line into `counts`, when given, as a run counts them where
// it writes them.
inline void Replay(std::span<const FixtureRecord> records, RecordListener& listener,
                   RecordCounts* counts = nullptr) {
  const bool every = listener.needs().everyRecord;
  for (size_t k = 0; k < records.size(); ++k) {
    const FixtureRecord& r = records[k];
    if (counts != nullptr && (k == 0 || records[k - 1].line != r.line)) counts->LineBegun(r.line);
    if (counts != nullptr) CountRecord(*counts, r);
    if (every || r.file == RecordFile::kProblems) {
      listener.RecordWritten({r.line, r.itemId, r.notation, r.component, r.kind, r.file, r.reason});
    }
    if (k + 1 != records.size() && records[k + 1].line == r.line) continue;
    if (counts != nullptr) counts->LineAnalysed();
    if (every) listener.LineAnalysed(r.line);
  }
}

// The same for the report's collector, with the counts that the run makes for it.
inline void Replay(std::span<const FixtureRecord> records, ReportCollector& collector) {
  Replay(records, collector, &collector.counts());
}

constexpr RecordFile kOk = RecordFile::kProcessed;
constexpr RecordFile kBad = RecordFile::kProblems;

// Eight lines, with texts that need escaping in every form: quotes, <, &, a byte of Latin-2
// (0xF5, o with double acute) and a tab.
inline std::vector<FixtureRecord> SmallRun() {
  using K = ComponentKind;
  using R = ProblemReason;
  return {
      {1, "000001", "621.3(075)", "621.3", K::kMain},
      {1, "000001", "621.3(075)", "(075)", K::kForm},
      {2, "000002", "94(439)\"1945/1956\"", "94", K::kMain},
      {2, "000002", "94(439)\"1945/1956\"", "(439)", K::kPlace},
      {2, "000002", "94(439)\"1945/1956\"", "\"1945/1956\"", K::kTime},
      {3, "000003", "616-006=111(=945.11)", "616-006", K::kMain, kBad, R::kRestrictedHyphenZero},
      {3, "000003", "616-006=111(=945.11)", "=111", K::kLanguage},
      {3, "000003", "616-006=111(=945.11)", "(=945.11)", K::kEthnic},
      {4, "<b>&4", "929Kossuth.004-053.2", "929", K::kMain},
      {4, "<b>&4", "929Kossuth.004-053.2", "Kossuth", K::kName},
      {4, "<b>&4", "929Kossuth.004-053.2", ".004", K::kCharacteristic, kBad,
       R::kRestrictedPointZero},
      {4, "<b>&4", "929Kossuth.004-053.2", "-053.2", K::kPointOfView},
      {5, "000005", "821.511.141'06", "821.511.141'06", K::kMain, kBad, R::kApostrophe},
      {6, "000006", "616-006=111(=945.11)", "616-006", K::kMain, kBad, R::kRestrictedHyphenZero},
      {7, "00000\xF5", "5\t37:(4)", "5", K::kMain},
      {7, "00000\xF5", "5\t37:(4)", "37", K::kMain, kBad, R::kAnalogy},
      {8, "000008", "821.511.141'06", "821.511.141'06", K::kMain, kBad, R::kApostrophe},
  };
}

inline RunFacts SmallFacts() {
  RunFacts facts;
  facts.inputFile = "export \"2026\".txt";
  facts.okFile = "OK.TXT";
  facts.problemsFile = "PROBLEMS.TXT";
  facts.logFile = "NAPLO.TXT";
  facts.startedAt = "2026.12.21 20:03:04";
  facts.duration = std::chrono::milliseconds(1504);
  facts.threads = 4;
  facts.startLine = 1;
  facts.linesRead = 8;
  return facts;
}

inline Report ReportOf(std::span<const FixtureRecord> records, RunFacts facts) {
  ReportCollector collector;
  Replay(records, collector);
  return Report{std::move(facts), collector.TakeFigures()};
}

inline Report SmallReport() {
  const std::vector<FixtureRecord> records = SmallRun();
  return ReportOf(records, SmallFacts());
}

// A MARC run of `lines` fields, stopped by the operator: lines built from two dozen notations
// in turn, so that some cause far more problems than others, 1,000 problems listed and more
// counted, and records of every kind in every class.
inline Report LargeReport(int64_t lines = 4000) {
  using K = ComponentKind;
  using R = ProblemReason;
  struct Piece {
    const char* component;
    K kind;
    R reason;
  };
  struct Notation {
    const char* notation;
    std::vector<Piece> pieces;
    int weight;  // lines of the notation in every 100
  };
  const std::vector<Notation> notations = {
      {"621.3(075)", {{"621.3", K::kMain, R::kNone}, {"(075)", K::kForm, R::kNone}}, 14},
      {"94(439)\"1945/1956\"",
       {{"94", K::kMain, R::kNone},
        {"(439)", K::kPlace, R::kNone},
        {"\"1945/1956\"", K::kTime, R::kNone}},
       12},
      {"616-006=111",
       {{"616-006", K::kMain, R::kRestrictedHyphenZero}, {"=111", K::kLanguage, R::kNone}},
       9},
      {"821.511.141'06", {{"821.511.141'06", K::kMain, R::kApostrophe}}, 8},
      {"929Kossuth", {{"929", K::kMain, R::kNone}, {"Kossuth", K::kName, R::kNone}}, 6},
      {"37.015(=945.11)", {{"37.015", K::kMain, R::kNone}, {"(=945.11)", K::kEthnic, R::kNone}}, 6},
      {"004.738.5-053.2",
       {{"004.738.5", K::kMain, R::kNone}, {"-053.2", K::kPointOfView, R::kNone}},
       6},
      {"512.54.001", {{"512.54.001", K::kMain, R::kRestrictedPointZero}}, 5},
      {"78.03(430)", {{"78.03", K::kMain, R::kNone}, {"(430)", K::kPlace, R::kNone}}, 5},
      {"17.023.36", {{"17.023.36", K::kMain, R::kNone}}, 4},
      {"27-9(439)", {{"27-9", K::kMain, R::kNone}, {"(439)", K::kPlace, R::kNone}}, 4},
      {"34:656.1", {{"34", K::kMain, R::kNone}, {"656.1", K::kMain, R::kNone}}, 4},
      {"59:636.1", {{"59", K::kMain, R::kAnalogy}, {"636.1", K::kMain, R::kNone}}, 3},
      {"811.511.141'27", {{"811.511.141'27", K::kMain, R::kApostrophe}}, 3},
      {"061.2(100)", {{"061.2", K::kMain, R::kNone}, {"(100)", K::kPlace, R::kNone}}, 2},
      {"3-05", {{"3-05", K::kMain, R::kNone}}, 2},
      {"631.4.004", {{"631.4.004", K::kMain, R::kRestrictedDoubleZero}}, 2},
      {"[911+908](439)", {{"[911+908]", K::kMain, R::kNone}, {"(439)", K::kPlace, R::kNone}}, 1},
  };
  std::vector<FixtureRecord> records;
  int64_t line = 0;
  while (line < lines) {
    for (const Notation& n : notations) {
      for (int k = 0; k < n.weight && line < lines; ++k) {
        ++line;
        // Every 97th line has a notation of its own, so that the list of notations is long;
        // some hold a tab or a byte of Latin-2, as do some ids.
        std::string notation = n.notation;
        if (line % 97 == 0) notation += (line % 2 == 0 ? ".0\t" : ".0") + std::to_string(line);
        std::string id = "(OCoLC)" + std::to_string(1000000 + line * 7);
        if (line % 89 == 0) id += "-K\xF5r";
        for (const Piece& p : n.pieces) {
          const bool problem = p.reason != R::kNone || line % 97 == 0;
          records.push_back({line, id, notation, p.component, p.kind, problem ? kBad : kOk,
                             problem && p.reason == R::kNone ? R::kRestrictedPointZero : p.reason});
        }
      }
    }
  }
  RunFacts facts;
  facts.inputFile = "/srv/catalogue/export-2026-12-21.mrc";
  facts.inputFormat = InputFormat::kIso2709;
  facts.okFile = "ok-2026-12-21.txt";
  facts.problemsFile = "problems-2026-12-21.txt";
  facts.logFile = "log-2026-12-21.txt";
  facts.startedAt = "2026.12.21 02:00:03";
  facts.duration = std::chrono::milliseconds(83400);
  facts.threads = 8;
  facts.startLine = 1;
  facts.linesRead = lines;
  facts.ending = RunEnding::kStopped;
  facts.exitStatus = 2;
  facts.marcInput = true;
  for (int64_t k = 0; k < 3; ++k) {
    facts.skippedRecords.Add([k] {
      return SkippedRecord{
          17 + 400 * k, static_cast<uint64_t>(15623 + 368000 * k),
          k == 1 ? marc::RecordFault::kBadDirectory : marc::RecordFault::kNotConvertible};
    });
  }
  facts.marcOut = true;
  facts.fieldsWrittenBack = lines * 2 / 3;
  facts.fieldsLeft = lines - facts.fieldsWrittenBack;
  return ReportOf(records, std::move(facts));
}

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_REPORT_REPORT_FIXTURE_H_

// The members of the JSON report, in the order the README describes them.
#include "report/json_report.h"

#include <algorithm>
#include <array>

#include "report/json_writer.h"
#include "report/report_text.h"

namespace udcsplit {
namespace {

constexpr int kFormatVersion = 1;

void Counts(JsonWriter& json, const FileCounts& counts) {
  json.BeginObject(true);
  json.Key("processed").Number(counts[IndexOf(RecordFile::kProcessed)]);
  json.Key("problems").Number(counts[IndexOf(RecordFile::kProblems)]);
  json.EndObject();
}

std::string_view FormatName(InputFormat format) {
  for (const InputFormatWord& row : kInputFormatWords) {
    if (row.format == format) return row.word;
  }
  return kInputFormatWords.front().word;
}

void Run(JsonWriter& json, const Report& report) {
  const RunFacts& facts = report.facts;
  const ReportFigures& figures = report.figures;
  json.Key("run").BeginObject();
  json.Key("inputFile").String(facts.inputFile);
  json.Key("inputFormat").String(FormatName(facts.inputFormat));
  json.Key("okFile").String(facts.okFile);
  json.Key("problemsFile").String(facts.problemsFile);
  json.Key("logFile").String(facts.logFile);
  json.Key("startedAt").String(facts.startedAt);
  json.Key("durationSeconds").Decimal(SecondsForm(facts.duration));
  json.Key("threads").Number(facts.threads);
  json.Key("startLine").Number(facts.startLine);
  json.Key("resumed").Bool(facts.startLine > 1);
  json.Key("linesRead").Number(facts.linesRead);
  json.Key("linesAnalysed").Number(figures.linesAnalysed);
  json.Key("firstLine").Number(figures.firstLine);
  json.Key("lastLine").Number(figures.lastLine);
  json.Key("ending").String(EndingName(facts.ending));
  json.Key("exitStatus").Number(facts.exitStatus);
  json.Key("recoverFirst").Bool(facts.RecoverFirst());
  json.Key("error");
  if (facts.ending == RunEnding::kError) {
    json.BeginObject(true);
    json.Key("number").Number(facts.errorNumber);
    json.Key("line").Number(facts.errorLine);
    json.Key("step").String(facts.errorStep);
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("signal");
  if (facts.ending == RunEnding::kSignal) {
    json.Number(facts.signal);
  } else {
    json.Null();
  }
  json.Key("marcOut");
  if (facts.marcOut) {
    json.BeginObject(true);
    json.Key("fieldsWrittenBack").Number(facts.fieldsWrittenBack);
    json.Key("fieldsLeft").Number(facts.fieldsLeft);
    json.EndObject();
  } else {
    json.Null();
  }
  json.EndObject();
}

void Records(JsonWriter& json, const ReportFigures& figures) {
  json.Key("records").BeginObject();
  json.Key("processed").Number(figures.RecordsIn(RecordFile::kProcessed));
  json.Key("problems").Number(figures.RecordsIn(RecordFile::kProblems));
  json.Key("byKind").BeginObject();
  for (const ComponentKindRow& row : kComponentKinds) {
    const FileCounts& counts = figures.records[static_cast<size_t>(row.kind)];
    if (row.kind == ComponentKind::kNone && counts == FileCounts{}) continue;
    json.Key(row.word);
    Counts(json, counts);
  }
  json.EndObject();
  json.EndObject();
}

void Classes(JsonWriter& json, const ReportFigures& figures) {
  json.Key("mainClasses").BeginArray();
  for (size_t digit = 0; digit < kNoDigit; ++digit) {
    const auto& row = figures.mainNumbers[digit];
    json.BeginObject();
    json.Key("class").String(std::string(1, static_cast<char>('0' + digit)));
    json.Key("numbers");
    Counts(json, figures.ClassNumbers(digit));
    // By the second digit: the counts of 30 to 39 for class 3.
    json.Key("divisions").BeginObject(true);
    for (const RecordFile file : {RecordFile::kProcessed, RecordFile::kProblems}) {
      json.Key(file == RecordFile::kProcessed ? "processed" : "problems").BeginArray();
      for (size_t second = 0; second < kNoDigit; ++second) {
        json.Number(row[second][IndexOf(file)]);
      }
      json.EndArray();
    }
    json.EndObject();
    json.Key("undivided");
    Counts(json, row[kNoDigit]);
    json.EndObject();
  }
  json.EndArray();
  json.Key("unclassedMainNumbers");
  Counts(json, figures.ClassNumbers(kNoDigit));
}

void ReasonSetMember(JsonWriter& json, ReasonSet reasons) {
  json.Key("reasons").BeginArray(true);
  for (const ProblemReasonRow& row : kProblemReasons) {
    if (HasReason(reasons, row.reason)) json.String(row.name);
  }
  if (HasReason(reasons, ProblemReason::kNone)) json.String(ReasonName(ProblemReason::kNone));
  json.EndArray();
}

void Problems(JsonWriter& json, const ReportFigures& figures) {
  json.Key("problems").BeginObject();
  json.Key("total").Number(figures.problems.total());
  json.Key("lines").Number(figures.problemLines);
  json.Key("byReason").BeginObject();
  for (const ProblemReasonRow& row : kProblemReasons) {
    json.Key(row.name).Number(figures.problemsByReason[static_cast<size_t>(row.reason)]);
  }
  if (const int64_t none = figures.problemsByReason[0]; none > 0) {
    json.Key(ReasonName(ProblemReason::kNone)).Number(none);
  }
  json.EndObject();
  json.Key("listed").BeginArray();
  for (const ListedProblem& problem : figures.problems.items()) {
    json.BeginObject(true);
    json.Key("line").Number(problem.line);
    json.Key("itemId").String(problem.itemId);
    json.Key("notation").String(problem.notation);
    json.Key("component").String(problem.component);
    json.Key("kind").String(KindName(problem.kind));
    json.Key("reason").String(ReasonName(problem.reason));
    json.EndObject();
  }
  json.EndArray();
  json.Key("notListed").Number(figures.problems.notKept());
  json.Key("distinctNotations").Number(static_cast<int64_t>(figures.distinctNotations));
  json.Key("topNotations").BeginArray();
  for (const TopNotation& count : figures.topNotations) {
    json.BeginObject(true);
    json.Key("notation").String(count.notation);
    json.Key("problems").Number(count.problems);
    ReasonSetMember(json, count.reasons);
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

void UnreadableRecords(JsonWriter& json, const RunFacts& facts) {
  json.Key("unreadableRecords");
  if (!facts.marcInput) {
    json.Null();
    return;
  }
  json.BeginObject();
  json.Key("total").Number(facts.skippedRecords.total());
  json.Key("listed").BeginArray();
  for (const SkippedRecord& record : facts.skippedRecords.items()) {
    json.BeginObject(true);
    json.Key("number").Number(record.number);
    json.Key("offset").Number(static_cast<int64_t>(record.offset));
    json.Key("reason").String(report_text::kFaults[static_cast<size_t>(record.fault)].name);
    json.EndObject();
  }
  json.EndArray();
  json.Key("notListed").Number(facts.skippedRecords.notKept());
  json.EndObject();
}

}  // namespace

std::string_view EndingName(RunEnding ending) {
  static constexpr std::array<std::string_view, 4> kNames = {"finished", "stopped", "error",
                                                             "signal"};
  static_assert(kNames.size() == static_cast<size_t>(RunEnding::kSignal) + 1,
                "a name for every ending");
  return kNames[static_cast<size_t>(ending)];
}

std::string_view ReasonName(ProblemReason reason) {
  return reason == ProblemReason::kNone ? "none" : RowOf(reason).name;
}

std::string SecondsForm(std::chrono::nanoseconds duration) {
  const int64_t milliseconds =
      std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
  std::string fraction = std::to_string(milliseconds % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return std::to_string(milliseconds / 1000) + "." + fraction;
}

void WriteJsonReport(const Report& report, OutputStream& out) {
  JsonWriter json(out);
  json.BeginObject();
  json.Key("udcsplitReport").Number(kFormatVersion);
  json.Key("generator").String("udcsplit " UDCSPLIT_VERSION);
  Run(json, report);
  Records(json, report.figures);
  Classes(json, report.figures);
  Problems(json, report.figures);
  UnreadableRecords(json, report.facts);
  json.EndObject();
  json.Finish();
}

}  // namespace udcsplit

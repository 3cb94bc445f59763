// Classes, lists and details of the HTML report.
#include "report/html_sections.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/exit_status.h"
#include "report/html_charts.h"
#include "report/report_text.h"

namespace udcsplit {
namespace {

using namespace report_text;

int64_t Both(const FileCounts& counts) { return counts[0] + counts[1]; }

std::string Digit(size_t digit) { return std::string(1, static_cast<char>('0' + digit)); }

// The shade of a cell of the grid, 0 (none) to 4, by its share of the largest.
int Shade(int64_t value, int64_t largest) {
  if (value <= 0 || largest <= 0) return 0;
  return static_cast<int>(std::min<int64_t>(4, (4 * value + largest - 1) / largest));
}

// A cell of the grid; `number` is what its numbers begin with ("62"), for the cell's title.
void GridCell(HtmlPage& page, const FileCounts& counts, int64_t largest, std::string_view number) {
  const int64_t value = Both(counts);
  const int shade = Shade(value, largest);
  page.Markup("<td title=\"");
  page.Markup(number);
  page.Markup(shade == 0 ? "\" data-zero=\"\">" : "\" class=\"l");
  if (shade > 0) {
    page.Markup(Digit(static_cast<size_t>(shade)));
    page.Markup("\">");
  }
  page.Number(value);
  page.Markup("</td>");
}

void DivisionGrid(HtmlPage& page, const ReportFigures& figures) {
  int64_t largest = 0;
  for (size_t digit = 0; digit < kNoDigit; ++digit) {
    for (const FileCounts& cell : figures.mainNumbers[digit]) {
      largest = std::max(largest, Both(cell));
    }
  }
  page.Markup("<table class=\"grid\" id=\"divisions\"><thead><tr><th>");
  page.Say(kClass);
  page.Markup("</th>");
  for (size_t second = 0; second < 10; ++second) {
    page.Markup("<th>\xE2\x80\xA6");  // U+2026: the class digit comes first
    page.Markup(Digit(second));
    page.Markup("</th>");
  }
  page.Markup("<th>");
  page.Say(kUndivided);
  page.Markup("</th></tr></thead><tbody>\r\n");
  for (size_t digit = 0; digit < kNoDigit; ++digit) {
    const auto& row = figures.mainNumbers[digit];
    page.Markup("<tr><th scope=\"row\"><span class=\"key\">");
    page.Markup(Digit(digit));
    page.Markup("</span></th>");
    for (size_t second = 0; second < kNoDigit; ++second) {
      GridCell(page, row[second], largest, Digit(digit) + Digit(second));
    }
    GridCell(page, row[kNoDigit], largest, Digit(digit));
    page.Markup("</tr>\r\n");
  }
  page.Markup("</tbody></table>\r\n");
}

// The notation with the first place where the component stands in it marked.
void MarkedNotation(HtmlPage& page, std::string_view notation, std::string_view component) {
  const size_t at = component.empty() ? std::string_view::npos : notation.find(component);
  if (at == std::string_view::npos) {
    page.Text(notation);
    return;
  }
  page.Text(notation.substr(0, at));
  page.Markup("<mark>");
  page.Text(component);
  page.Markup("</mark>");
  page.Text(notation.substr(at + component.size()));
}

const char* ReasonText(ProblemReason reason) {
  return reason == ProblemReason::kNone ? kOtherReason : RowOf(reason).reportText;
}

void HeaderCell(HtmlPage& page, std::string_view open, const char* english) {
  page.Element(open, english, "</th>");
}

std::string ExitMeaning(HtmlPage& page, int status) {
  if (const char* meaning = ExitStatusMeaning(status); meaning != nullptr) {
    return page.Translate(meaning);
  }
  if (status > kStatusSignalBase) {
    std::string text = page.Translate(kSignalStatusMeaning);
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(status - kStatusSignalBase));
    return text;
  }
  return {};
}

void Duration(HtmlPage& page, std::chrono::nanoseconds duration) {
  const int64_t tenths =
      std::max<int64_t>(0,
                        std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()) /
      100;
  const int64_t seconds = tenths / 10;
  if (seconds < 60) {
    page.SayWith(kSeconds, {std::to_string(seconds) + page.Translate(kDecimalMark) +
                            std::to_string(tenths % 10)});
  } else if (seconds < 3600) {
    page.SayWith(kMinutes, {std::to_string(seconds / 60), std::to_string(seconds % 60)});
  } else {
    page.SayWith(kHours, {GroupedNumber(seconds / 3600), std::to_string(seconds / 60 % 60)});
  }
}

// A row of the details: the label, then whatever `value` writes.
template <typename Value>
void DetailRow(HtmlPage& page, std::string_view id, const char* label, Value&& value) {
  page.Markup("<tr><th scope=\"row\">");
  page.Say(label);
  page.Markup("</th><td id=\"");
  page.Markup(id);
  page.Markup("\">");
  value();
  page.Markup("</td></tr>\r\n");
}

}  // namespace

void AppendClasses(HtmlPage& page, const ReportFigures& figures) {
  std::vector<ChartRow> rows;
  rows.reserve(kNoDigit);
  for (size_t digit = 0; digit < kNoDigit; ++digit) {
    rows.push_back({Digit(digit), page.Translate(kClassNames[digit]), figures.ClassNumbers(digit),
                    "class-" + Digit(digit)});
  }
  page.Element("<section><h2>", kByClass, "</h2>\r\n");
  page.Element("<p class=\"note\">", kByClassNote, "</p>\r\n");
  AppendRecordBars(page, kByClass, rows);
  if (const int64_t unclassed = Both(figures.ClassNumbers(kNoDigit)); unclassed > 0) {
    page.Markup("<p class=\"note\" id=\"unclassed\">");
    page.SayWith(kUnclassed, {GroupedNumber(unclassed)});
    page.Markup("</p>\r\n");
  }
  DivisionGrid(page, figures);
  page.Markup("</section>\r\n");
}

void AppendProblemList(HtmlPage& page, const ReportFigures& figures) {
  const FirstItems<ListedProblem>& problems = figures.problems;
  if (problems.total() == 0) return;
  page.Element("<section><h2>", kProblemList, "</h2>\r\n");
  if (problems.notKept() > 0) {
    page.Markup("<p class=\"note\">");
    page.SayWith(kProblemListNote, {GroupedNumber(static_cast<int64_t>(problems.items().size()))});
    page.Markup(" ");
    page.SayWith(kMoreProblems, {GroupedNumber(problems.notKept())});
    page.Markup("</p>\r\n");
  }
  page.Markup("<table class=\"list\" id=\"problem-list\"><thead><tr>");
  HeaderCell(page, "<th class=\"n\">", kLine);
  HeaderCell(page, "<th>", kItemId);
  HeaderCell(page, "<th>", kNotation);
  HeaderCell(page, "<th>", kComponent);
  HeaderCell(page, "<th>", kReason);
  page.Markup("</tr></thead><tbody>\r\n");
  for (const ListedProblem& problem : problems.items()) {
    page.Markup("<tr><td class=\"n\">");
    page.Number(problem.line);
    page.Markup("</td><td class=\"mono\">");
    page.Text(problem.itemId);
    page.Markup("</td><td class=\"mono\">");
    MarkedNotation(page, problem.notation, problem.component);
    page.Markup("</td><td class=\"mono\">");
    page.Text(problem.component);
    page.Markup("</td><td>");
    page.Say(ReasonText(problem.reason));
    page.Markup("</td></tr>\r\n");
  }
  page.Markup("</tbody></table>\r\n</section>\r\n");
}

void AppendSkippedRecords(HtmlPage& page, const RunFacts& facts) {
  if (!facts.marcInput || facts.skippedRecords.total() == 0) return;
  page.Element("<section><h2>", kSkippedList, "</h2>\r\n");
  if (facts.skippedRecords.notKept() > 0) {
    page.Markup("<p class=\"note\">");
    page.SayWith(kMoreSkipped, {GroupedNumber(facts.skippedRecords.notKept())});
    page.Markup("</p>\r\n");
  }
  page.Markup("<table class=\"list\" id=\"skipped-records\"><thead><tr>");
  HeaderCell(page, "<th class=\"n\">", kRecordNumber);
  HeaderCell(page, "<th class=\"n\">", kOffset);
  HeaderCell(page, "<th>", kReason);
  page.Markup("</tr></thead><tbody>\r\n");
  for (const SkippedRecord& record : facts.skippedRecords.items()) {
    page.Markup("<tr><td class=\"n\">");
    page.Number(record.number);
    page.Markup("</td><td class=\"n\">");
    page.Number(static_cast<int64_t>(record.offset));
    page.Markup("</td><td>");
    page.Say(kFaults[static_cast<size_t>(record.fault)].text);
    page.Markup("</td></tr>\r\n");
  }
  page.Markup("</tbody></table>\r\n</section>\r\n");
}

void AppendRunDetails(HtmlPage& page, const Report& report) {
  const RunFacts& facts = report.facts;
  const ReportFigures& figures = report.figures;
  page.Element("<section><h2>", kTheRun, "</h2>\r\n");
  page.Markup("<table class=\"details\" id=\"run-details\"><tbody>\r\n");
  const auto mono = [&page](const std::string& text) {
    return [&page, &text] {
      page.Markup("<span class=\"mono\">");
      page.Text(text);
      page.Markup("</span>");
    };
  };
  DetailRow(page, "detail-input", kInputFile, mono(facts.inputFile));
  DetailRow(page, "detail-format", kInputFormat, [&] {
    size_t index = 0;
    while (index + 1 < kInputFormatWords.size() &&
           kInputFormatWords[index].format != facts.inputFormat) {
      ++index;
    }
    page.Say(kFormatNames[index]);
  });
  DetailRow(page, "detail-ok", kOkFile, mono(facts.okFile));
  DetailRow(page, "detail-problems", kProblemsFile, mono(facts.problemsFile));
  DetailRow(page, "detail-log", kLogFile, mono(facts.logFile));
  if (!facts.startedAt.empty()) {
    DetailRow(page, "detail-started", kStarted, [&] { page.Text(facts.startedAt); });
  }
  DetailRow(page, "detail-duration", kDuration, [&] { Duration(page, facts.duration); });
  DetailRow(page, "detail-threads", kThreads, [&] { page.Number(facts.threads); });
  DetailRow(page, "detail-start-line", kStartLine, [&] {
    if (facts.startLine > 1) {
      page.SayWith(kResumed, {GroupedNumber(facts.startLine)});
    } else {
      page.Number(facts.startLine);
    }
  });
  DetailRow(page, "detail-lines-read", kLinesRead, [&] { page.Number(facts.linesRead); });
  DetailRow(page, "detail-lines-analysed", kLinesCovered, [&] {
    if (figures.linesAnalysed == 0 && figures.lastLine == 0) {
      page.Number(0);
      return;
    }
    page.SayWith(kLineRange, {GroupedNumber(figures.linesAnalysed),
                              GroupedNumber(figures.firstLine), GroupedNumber(figures.lastLine)});
  });
  DetailRow(page, "detail-records", kRecordsWritten, [&] {
    page.SayWith(kRecordsSplit, {GroupedNumber(figures.RecordsIn(RecordFile::kProcessed)),
                                 GroupedNumber(figures.RecordsIn(RecordFile::kProblems))});
  });
  if (facts.marcOut) {
    DetailRow(page, "detail-written-back", kFieldsWrittenBack,
              [&] { page.Number(facts.fieldsWrittenBack); });
    DetailRow(page, "detail-left", kFieldsLeft, [&] { page.Number(facts.fieldsLeft); });
  }
  DetailRow(page, "detail-exit-status", kExitStatusRow, [&] {
    page.Number(facts.exitStatus);
    const std::string meaning = ExitMeaning(page, facts.exitStatus);
    if (!meaning.empty()) {
      page.Markup(" \xE2\x80\x94 ");  // U+2014 EM DASH
      page.Text(meaning);
    }
  });
  page.Markup("</tbody></table>\r\n</section>\r\n");
}

}  // namespace udcsplit

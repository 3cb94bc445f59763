// The page's frame and its sections.
#include "report/html_report.h"

#include <string>
#include <vector>

#include "platform/system_words.h"
#include "report/html_charts.h"
#include "report/html_sections.h"
#include "report/html_style.h"
#include "report/json_report.h"
#include "report/report_text.h"

namespace udcsplit {
namespace {

using namespace report_text;

std::string SignalName(int signal) {
  switch (signal) {
    case 1:
      return "SIGHUP";
    case 2:
      return "SIGINT";
    case 3:
      return "SIGQUIT";
    case 15:
      return "SIGTERM";
    default:
      return "signal " + std::to_string(signal);
  }
}

// On Windows the signals a run ends by are what the user did: Ctrl-Break (SIGTERM), or closing
// the console window, logging off or shutting down (SIGHUP). None on POSIX, which names them.
const char* WindowsEnding(int signal) {
  if (signal == 15) return OnThisSystem(nullptr, kEndedByCtrlBreak);
  if (signal == 1) return OnThisSystem(nullptr, kEndedByClosing);
  return nullptr;
}

bool SkippedAny(const RunFacts& facts) {
  return facts.marcInput && facts.skippedRecords.total() > 0;
}

void Head(HtmlPage& page, const Report& report) {
  page.Markup("<!DOCTYPE html>\r\n<html lang=\"");
  page.Say(kLanguageCode);
  page.Markup(
      "\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
      "style-src 'unsafe-inline'; img-src data:\">\r\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
      "<meta name=\"generator\" content=\"udcsplit " UDCSPLIT_VERSION
      "\">\r\n"
      "<link rel=\"icon\" href=\"data:,\">\r\n<title>");
  page.Say(kTitle);
  page.Markup(": ");
  page.PlainText(report.facts.inputFile);
  page.Markup("</title>\r\n<style>");
  std::string_view style = kReportStyle;
  for (size_t end = style.find('\n'); end != std::string_view::npos; end = style.find('\n')) {
    page.Markup(style.substr(0, end));
    page.Markup("\r\n");
    style.remove_prefix(end + 1);
  }
  page.Markup("</style>\r\n</head>\r\n<body>\r\n");
}

void Status(HtmlPage& page, const RunFacts& facts) {
  struct Look {
    std::string_view name;
    std::string_view sign;
  };
  const bool skipped = SkippedAny(facts);
  Look look{"finished", "\xE2\x9C\x93"};  // U+2713 CHECK MARK
  if (facts.ending == RunEnding::kFinished && skipped) look = {"warning", "!"};
  if (facts.ending == RunEnding::kStopped) look = {"stopped", "\xE2\x80\x96"};  // U+2016
  if (facts.ending == RunEnding::kError || facts.ending == RunEnding::kSignal) {
    look = {"failed", "\xE2\x9C\x95"};  // U+2715 MULTIPLICATION X
  }
  page.Markup("<div id=\"status\" class=\"status ");
  page.Markup(look.name);
  page.Markup("\" data-ending=\"");
  page.Markup(EndingName(facts.ending));
  page.Markup("\"><span class=\"sign\" aria-hidden=\"true\">");
  page.Markup(look.sign);
  page.Markup("</span><div><p class=\"said\">");
  switch (facts.ending) {
    case RunEnding::kFinished:
      if (skipped) {
        page.SayWith(kFinishedSkipping, {GroupedNumber(facts.skippedRecords.total())});
      } else {
        page.Say(kFinished);
      }
      break;
    case RunEnding::kStopped:
      if (facts.stoppedInLine) {
        page.SayWith(kStoppedInLine, {GroupedNumber(facts.linesRead)});
      } else {
        page.SayWith(kStopped,
                     {GroupedNumber(facts.linesRead), GroupedNumber(facts.linesRead + 1)});
      }
      break;
    case RunEnding::kError:
      page.SayWith(kFailed, {std::to_string(facts.errorNumber), GroupedNumber(facts.errorLine),
                             facts.errorStep});
      break;
    case RunEnding::kSignal:
      if (const char* windows = WindowsEnding(facts.signal)) {
        page.Say(windows);
      } else {
        page.SayWith(kSignalled, {std::to_string(facts.signal), SignalName(facts.signal)});
      }
      break;
  }
  page.Markup("</p>");
  if (facts.RecoverFirst()) {
    page.Element("<p id=\"recover-first\">", kRecoverFirst, "</p>");
  }
  page.Markup("<p class=\"code\" id=\"exit-status\">");
  page.SayWith(kExitStatus, {std::to_string(facts.exitStatus)});
  page.Markup("</p></div></div>\r\n");
}

void Card(HtmlPage& page, std::string_view id, int64_t value, const char* label,
          bool attention = false) {
  page.Markup(attention ? "<li class=\"card attention\">" : "<li class=\"card\">");
  page.Markup("<span class=\"value\" id=\"");
  page.Markup(id);
  page.Markup("\">");
  page.Number(value);
  page.Markup("</span><span class=\"label\">");
  page.Say(label);
  page.Markup("</span></li>\r\n");
}

void Cards(HtmlPage& page, const Report& report) {
  const ReportFigures& figures = report.figures;
  const int64_t problems = figures.RecordsIn(RecordFile::kProblems);
  page.Markup("<ul class=\"cards\">\r\n");
  Card(page, "lines-analysed", figures.linesAnalysed, kLinesAnalysed);
  Card(page, "records-processed", figures.RecordsIn(RecordFile::kProcessed), kToProcessed);
  Card(page, "records-problems", problems, kToProblems, problems > 0);
  Card(page, "problem-lines", figures.problemLines, kProblemItems);
  Card(page, "distinct-notations", static_cast<int64_t>(figures.distinctNotations),
       kDistinctNotations);
  if (report.facts.marcInput) {
    Card(page, "unreadable-records", report.facts.skippedRecords.total(), kUnreadableRecords,
         report.facts.skippedRecords.total() > 0);
  }
  page.Markup("</ul>\r\n");
}

void Reasons(HtmlPage& page, ReasonSet reasons) {
  bool first = true;
  for (const ProblemReasonRow& row : kProblemReasons) {
    if (!HasReason(reasons, row.reason)) continue;
    if (!first) page.Markup("; ");
    page.Say(row.reportText);
    first = false;
  }
  if (HasReason(reasons, ProblemReason::kNone)) {
    if (!first) page.Markup("; ");
    page.Say(kOtherReason);
  }
}

void TopNotations(HtmlPage& page, const ReportFigures& figures) {
  page.Element("<section><h2>", kFixFirst, "</h2>\r\n");
  const int64_t problems = figures.problems.total();
  if (problems == 0) {
    page.Element("<p class=\"note\">", kNoProblems, "</p></section>\r\n");
    return;
  }
  page.Element("<p class=\"note\">", kFixFirstNote, "</p>\r\n");
  page.Markup("<table id=\"top-notations\"><thead><tr><th class=\"rank\"></th><th>");
  page.Say(kNotation);
  page.Markup("</th><th class=\"n\">");
  page.Say(kProblemsColumn);
  page.Markup("</th><th class=\"n\">");
  page.Say(kShare);
  page.Markup("</th><th>");
  page.Say(kReasons);
  page.Markup("</th></tr></thead><tbody>\r\n");
  const std::vector<TopNotation>& top = figures.topNotations;
  int64_t shown = 0;
  for (size_t k = 0; k < top.size(); ++k) {
    page.Markup("<tr><td class=\"rank n\">");
    page.Number(static_cast<int64_t>(k + 1));
    page.Markup("</td><td class=\"mono notation\">");
    page.Text(top[k].notation);
    page.Markup("</td><td class=\"n count\">");
    page.Number(top[k].problems);
    page.Markup("</td><td class=\"n\">");
    page.Share(top[k].problems, problems);
    page.Markup("</td><td>");
    Reasons(page, top[k].reasons);
    page.Markup("</td></tr>\r\n");
    shown += top[k].problems;
  }
  page.Markup("</tbody></table>\r\n");
  if (figures.distinctNotations > top.size()) {
    page.Markup("<p class=\"note\">");
    page.SayWith(kOtherNotations,
                 {GroupedNumber(static_cast<int64_t>(figures.distinctNotations - top.size())),
                  GroupedNumber(problems - shown)});
    page.Markup("</p>\r\n");
  }
  page.Markup("</section>\r\n");
}

void ProblemsByReason(HtmlPage& page, const ReportFigures& figures) {
  std::vector<ChartRow> rows;
  rows.reserve(kReasonCount);
  for (const ProblemReasonRow& row : kProblemReasons) {
    rows.push_back({"",
                    page.Translate(row.reportText),
                    {0, figures.problemsByReason[static_cast<size_t>(row.reason)]},
                    "reason-" + std::string(row.name)});
  }
  if (figures.problemsByReason[0] > 0) {
    rows.push_back(
        {"", page.Translate(kOtherReason), {0, figures.problemsByReason[0]}, "reason-none"});
  }
  page.Element("<section><h2>", kByReason, "</h2>\r\n");
  AppendProblemBars(page, kByReason, rows, figures.problems.total());
  page.Markup("</section>\r\n");
}

std::string IdOf(std::string_view name) {
  std::string id(name);
  for (char& c : id) {
    if (c == ' ') c = '-';
  }
  return id;
}

void Kinds(HtmlPage& page, const ReportFigures& figures) {
  std::vector<ChartRow> rows;
  rows.reserve(kKindCount);
  for (const ComponentKindRow& row : kComponentKinds) {
    const FileCounts& counts = figures.records[static_cast<size_t>(row.kind)];
    if (row.kind == ComponentKind::kNone && counts == FileCounts{}) continue;
    rows.push_back({"", page.Translate(row.reportText), counts, "kind-" + IdOf(row.word)});
  }
  page.Element("<section><h2>", kByKind, "</h2>\r\n");
  AppendRecordBars(page, kByKind, rows);
  page.Markup("</section>\r\n");
}

}  // namespace

void WriteHtmlReport(const Report& report, OutputStream& out, Translator translate) {
  HtmlPage page(out, translate);
  Head(page, report);
  AppendChartDefinitions(page);
  page.Markup("<header>\r\n<h1>");
  page.Say(kTitle);
  page.Markup("</h1>\r\n<p class=\"file\" id=\"input-file\">");
  page.Text(report.facts.inputFile);
  page.Markup("</p>\r\n");
  Status(page, report.facts);
  Cards(page, report);
  page.Markup("</header>\r\n<main>\r\n");
  ProblemsByReason(page, report.figures);
  TopNotations(page, report.figures);
  Kinds(page, report.figures);
  AppendClasses(page, report.figures);
  AppendProblemList(page, report.figures);
  AppendSkippedRecords(page, report.facts);
  AppendRunDetails(page, report);
  page.Markup("</main>\r\n<footer>");
  page.SayWith(kWrittenBy, {UDCSPLIT_VERSION});
  page.Markup("</footer>\r\n</body>\r\n</html>\r\n");
}

}  // namespace udcsplit

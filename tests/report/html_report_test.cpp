// The HTML report as bytes: nothing loaded from elsewhere, the files' texts escaped, every
// figure where its id says, the headline of every ending, the number forms, and the
// translation of the report's texts.
#include "report/html_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "platform/translation.h"
#include "report/report_text.h"
#include "report_fixture.h"
#include "support/hungarian_scope.h"
#include "support/memory_files.h"

namespace udcsplit {
namespace {

const char* English(const char* text) { return text; }

std::string Html(const Report& report, Translator translate = &English) {
  std::string bytes;
  OutputStream out(std::make_unique<testing::MemorySink>(&bytes));
  WriteHtmlReport(report, out, translate);
  out.Close();
  return bytes;
}

// The text of the element with `id`, up to its first child element or its end.
std::string TextOf(const std::string& html, const std::string& id) {
  const std::string mark = "id=\"" + id + "\"";
  const size_t at = html.find(mark);
  if (at == std::string::npos) return "(no #" + id + ")";
  const size_t begin = html.find('>', at) + 1;
  return html.substr(begin, html.find('<', begin) - begin);
}

TEST(HtmlReport, LoadsNothingFromElsewhere) {
  const std::string html = Html(testing::LargeReport());
  EXPECT_NE(html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src "
                      "'none'; style-src 'unsafe-inline'; img-src data:\">"),
            std::string::npos);
  for (const char* banned : {"<script", "<img", "<iframe", "<object", "<embed", "<link rel=\"style",
                             "@import", "@font-face", "http:", "https:", " src="}) {
    EXPECT_EQ(html.find(banned), std::string::npos) << banned;
  }
  const std::regex reference(R"((href="[^"]*"|url\([^)]*\)))");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), reference);
       it != std::sregex_iterator(); ++it) {
    const std::string found = it->str();
    EXPECT_TRUE(found == "href=\"data:,\"" || found == "url(#hatch)") << found;
  }
}

TEST(HtmlReport, ShowsTheFilesTextsEscaped) {
  const std::string html = Html(testing::SmallReport());
  EXPECT_NE(html.find("<title>UDC notations split: report: export &quot;2026&quot;.txt</title>"),
            std::string::npos);
  EXPECT_EQ(html.find("<b>&4"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"mono\">&lt;b&gt;&amp;4</td>"), std::string::npos);
  // The Latin-2 byte and the tab in boxes, the component marked in its notation.
  EXPECT_NE(html.find("<td class=\"mono\">00000<span class=\"byte\" title=\"0xF5\">F5</span></td>"
                      "<td class=\"mono\">5<span class=\"byte\" title=\"0x09\">09</span><mark>37</"
                      "mark>:(4)</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"mono notation\">616-006=111(=945.11)</td>"), std::string::npos);
  EXPECT_EQ(html.find("94(439)&quot;1945/1956&quot;"), std::string::npos)
      << "only the notations of problems are shown";
}

TEST(HtmlReport, EveryFigureStandsUnderItsId) {
  const std::string html = Html(testing::SmallReport());
  const struct {
    const char* id;
    const char* text;
  } cases[] = {
      {"lines-analysed", "8"},
      {"records-processed", "11"},
      {"records-problems", "6"},
      {"problem-lines", "6"},
      {"distinct-notations", "4"},
      {"reason-analogy-problems", "1"},
      {"reason-restricted-hyphen-zero-problems", "2"},
      {"reason-restricted-double-zero-problems", "0"},
      {"reason-apostrophe-problems", "2"},
      {"kind-main-processed", "4"},
      {"kind-main-problems", "5"},
      {"kind-point-of-view-processed", "1"},
      {"class-6-processed", "1"},
      {"class-6-problems", "2"},
      {"class-4-processed", "0"},
      {"detail-threads", "4"},
      {"detail-lines-analysed", "8 (lines 1 to 8)"},
      {"detail-duration", "1.5 s"},
      {"detail-records", "11 processed, 6 problem"},
      {"detail-exit-status", "0 \xE2\x80\x94 the run reached the end of the input"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(html, c.id), c.text) << c.id;
  EXPECT_EQ(html.find("id=\"unreadable-records\""), std::string::npos) << "not MARC input";
  EXPECT_EQ(html.find("id=\"skipped-records\""), std::string::npos);
}

TEST(HtmlReport, TheHeadlineSaysHowTheRunEnded) {
  const struct {
    const char* ending;
    std::function<void(RunFacts&)> set;
    std::string said;
  } cases[] = {
      {"finished", [](RunFacts&) {}, "The run reached the end of the input."},
      {"finished",
       [](RunFacts& f) {
         f.marcInput = true;
         f.skippedRecords.Add([] {
           return SkippedRecord{2, 1830, marc::RecordFault::kBadDirectory};
         });
       },
       "The run reached the end of the input, but skipped 1 unreadable MARC records."},
      {"stopped",
       [](RunFacts& f) {
         f.ending = RunEnding::kStopped;
         f.linesRead = 1234;
       },
       "The operator stopped the run after line 1\xE2\x80\xAF"
       "234. To go on, start the next run "
       "with the same files at line 1\xE2\x80\xAF"
       "235."},
      {"stopped",
       [](RunFacts& f) {
         f.ending = RunEnding::kStopped;
         f.stoppedInLine = true;
         f.linesRead = 77;
       },
       "The operator stopped the run while it analysed line 77; the records of that line so far "
       "stay in the files.</p><p id=\"recover-first\">Run udcsplit --recover"},
      {"error",
       [](RunFacts& f) {
         f.ending = RunEnding::kError;
         f.errorNumber = 57;
         f.errorLine = 12;
         f.errorStep = "Start";
       },
       "The run ended with error 57 at line 12 (step: Start).</p><p id=\"recover-first\">Run "
       "udcsplit --recover"},
      {"signal",
       [](RunFacts& f) {
         f.ending = RunEnding::kSignal;
         f.signal = 15;
       },
       "The run was ended by signal 15 (SIGTERM).</p><p id=\"recover-first\">Run udcsplit "
       "--recover"},
  };
  for (const auto& c : cases) {
    Report report = testing::SmallReport();
    c.set(report.facts);
    const std::string html = Html(report);
    EXPECT_NE(html.find(std::string("data-ending=\"") + c.ending + "\""), std::string::npos);
    EXPECT_NE(html.find("<p class=\"said\">" + c.said), std::string::npos) << c.said;
  }
}

// The exit status row says what each status means, a signal's by its number; a status that no
// row knows (a usage error never makes a report) stands alone.
TEST(HtmlReport, TheExitStatusRowSaysWhatItMeans) {
  const struct {
    int status;
    const char* text;
  } cases[] = {
      {0, "0 \xE2\x80\x94 the run reached the end of the input"},
      {1, "1 \xE2\x80\x94 a run-time error was reported"},
      {2, "2 \xE2\x80\x94 the operator stopped it early"},
      {3,
       "3 \xE2\x80\x94 the run reached the end of a MARC input, but skipped records it could "
       "not read"},
      {143, "143 \xE2\x80\x94 ended by signal 15"},
      {129, "129 \xE2\x80\x94 ended by signal 1"},
      {64, "64"},
  };
  for (const auto& c : cases) {
    Report report = testing::SmallReport();
    report.facts.exitStatus = c.status;
    EXPECT_EQ(TextOf(Html(report), "detail-exit-status"), c.text) << c.status;
  }
}

TEST(HtmlReport, NumberForms) {
  const struct {
    int64_t value;
    const char* grouped;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000,
                "1\xE2\x80\xAF"
                "000"},
               {1234567,
                "1\xE2\x80\xAF"
                "234\xE2\x80\xAF"
                "567"},
               {-45678,
                "-45\xE2\x80\xAF"
                "678"}};
  for (const auto& c : cases) EXPECT_EQ(GroupedNumber(c.value), c.grouped) << c.value;

  const struct {
    int64_t part;
    int64_t whole;
    const char* share;
  } shares[] = {{1, 3, "33.3%"},   {2, 3, "66.7%"},  {1, 2000, "0.1%"},
                {1, 3000, "0.0%"}, {5, 5, "100.0%"}, {1, 0, ""}};
  for (const auto& s : shares) {
    std::string bytes;
    {
      OutputStream out(std::make_unique<testing::MemorySink>(&bytes));
      HtmlPage page(out, &English);
      page.Share(s.part, s.whole);
      out.Close();
    }
    EXPECT_EQ(bytes, s.share) << s.part << "/" << s.whole;
  }
}

// With the Hungarian catalogue, the page's own texts are Hungarian and the files' are unchanged.
TEST(HtmlReport, TheReportsTextsAreTranslated) {
  const testing::HungarianScope hungarian;
  ASSERT_STRNE(Translate(report_text::kFixFirst), report_text::kFixFirst) << UDCSPLIT_LOCALE_DIR;
  const std::string html = Html(testing::SmallReport(), &Translate);
  EXPECT_NE(html.find("<html lang=\"hu\">"), std::string::npos);
  EXPECT_NE(html.find(Translate(report_text::kFixFirst)), std::string::npos);
  EXPECT_NE(html.find(Translate(RowOf(ProblemReason::kApostrophe).reportText)), std::string::npos);
  EXPECT_NE(html.find("<td class=\"mono\">&lt;b&gt;&amp;4</td>"), std::string::npos);
  EXPECT_NE(TextOf(html, "detail-duration").find("1,5"), std::string::npos)
      << TextOf(html, "detail-duration");
}

}  // namespace
}  // namespace udcsplit

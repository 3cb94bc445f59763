// Form auxiliary: "(0" up to and including the first ")". A colon form puts its main-table part
// back in front of the rest; a reader-category form becomes a plain form and a personal
// auxiliary; any other form is written unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/analyse_rest.h"
#include "support/analysis_cases.h"
#include "support/analysis_harness.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::ExpectAnalysis;
using udcsplit::testing::ExpectEach;
using udcsplit::testing::kEnd;
using udcsplit::testing::kForm;
using udcsplit::testing::kFormEndLabel;
using udcsplit::testing::kMain;
using udcsplit::testing::kMainEndsAtParenthesis;
using udcsplit::testing::kOk;
using udcsplit::testing::kPlace;
using udcsplit::testing::kRestart;
using udcsplit::testing::Pass;

constexpr std::string_view kColon = analysis_text::kFormColon;
constexpr std::string_view kPutBack = analysis_text::kFormPutBack;
constexpr std::string_view kReader = analysis_text::kFormReader;
constexpr std::string_view kBook = analysis_text::kFormBook;
constexpr std::string_view kPeriodical = analysis_text::kFormPeriodical;

TEST(FormAuxiliary, WritesPlainReaderAndColonForms) {
  ExpectEach({
      {"(075)", {"A1 %(075)"}, {}, {Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd}, kFormEndLabel},
      {"(075)(439)",
       {"A1 %(075)", "A1 %(439)"},
       {},
       {Pass("(075)(439)"), kForm, kOk, "A1 %(075)", kRestart, Pass("(439)"), kPlace, kOk,
        "A1 %(439)", kEnd},
       output_text::kWriteOutLineLabel},
      // The cut measures the rest itself, so a separator removed in front changes nothing.
      {" (075)(439)",
       {"A1 %(075)", "A1 %(439)"},
       {},
       {Pass("(075)(439)"), kForm, kOk, "A1 %(075)", kRestart, Pass("(439)"), kPlace, kOk,
        "A1 %(439)", kEnd}},
      {"(02.053.2)",
       {"A1 %(02)", "A1 %-053.2"},
       {},
       {Pass("(02.053.2)"), kForm, kReader, kBook, kOk, "A1 %(02)", "Szemelyi alosztas: -053.2",
        kOk, "A1 %-053.2", kEnd},
       kFormEndLabel},
      {"(05.053.6)(439)",
       {"A1 %(05)", "A1 %-053.6", "A1 %(439)"},
       {},
       {Pass("(05.053.6)(439)"), kForm, kReader, kPeriodical, kOk, "A1 %(05)",
        "Szemelyi alosztas: -053.6", kOk, "A1 %-053.6", kRestart, Pass("(439)"), kPlace, kOk,
        "A1 %(439)", kEnd}},
      {"(02.05)",
       {"A1 %(02)", "A1 %-05"},
       {},
       {Pass("(02.05)"), kForm, kReader, kBook, kOk, "A1 %(02)", "Szemelyi alosztas: -05", kOk,
        "A1 %-05", kEnd}},
      // Only the first six characters decide the reader category.
      {"(02.051)",
       {"A1 %(02)", "A1 %-051"},
       {},
       {Pass("(02.051)"), kForm, kReader, kBook, kOk, "A1 %(02)", "Szemelyi alosztas: -051", kOk,
        "A1 %-051", kEnd}},
      {"(02.06)", {"A1 %(02.06)"}, {}, {Pass("(02.06)"), kForm, kOk, "A1 %(02.06)", kEnd}},
      {"(0.034)", {"A1 %(0.034)"}, {}, {Pass("(0.034)"), kForm, kOk, "A1 %(0.034)", kEnd}},
      // The colon form writes nothing itself: its main-table part is analysed next.
      {"(0:82)(075)",
       {"A1 %82", "A1 %(075)"},
       {},
       {Pass("(0:82)(075)"), kForm, kColon, "A formai alosztas fotablazati resze: 82", kPutBack,
        kRestart, Pass("82(075)"), kMain, kMainEndsAtParenthesis, kOk, "A1 %82", kRestart,
        Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd},
       kFormEndLabel},
      // The restart line is logged when only the put-back part is left.
      {"(0:82)",
       {"A1 %82"},
       {},
       {Pass("(0:82)"), kForm, kColon, "A formai alosztas fotablazati resze: 82", kPutBack,
        kRestart, Pass("82"), kMain, kOk, "A1 %82", kEnd},
       analysis_text::kMainRestartLabel},
      // An empty colon form leaves nothing but its log lines.
      {"(0:)",
       {},
       {},
       {Pass("(0:)"), kForm, kColon, analysis_text::kFormMainPart, kPutBack, kEnd},
       kFormEndLabel},
  });
}

TEST(FormAuxiliary, WithoutClosingParenthesisTakesTheWholeRest) {
  ExpectEach({
      {"(075", {"A1 %(075"}, {}, {Pass("(075"), kForm, kOk, "A1 %(075", kEnd}, kFormEndLabel},
      {"(0", {"A1 %(0"}, {}, {Pass("(0"), kForm, kOk, "A1 %(0", kEnd}},
      {"(0:",
       {},
       {},
       {Pass("(0:"), kForm, kColon, analysis_text::kFormMainPart, kPutBack, kEnd},
       kFormEndLabel},
      {"+(075", {"A1 %(075"}, {}, {Pass("(075"), kForm, kOk, "A1 %(075", kEnd}},
      // Nothing drops a last character when there is no ")" to drop.
      {"(02.053",
       {"A1 %(02)", "A1 %-053"},
       {},
       {Pass("(02.053"), kForm, kReader, kBook, kOk, "A1 %(02)", "Szemelyi alosztas: -053", kOk,
        "A1 %-053", kEnd}},
      {"(0:82",
       {"A1 %82"},
       {},
       {Pass("(0:82"), kForm, kColon, "A formai alosztas fotablazati resze: 82", kPutBack, kRestart,
        Pass("82"), kMain, kOk, "A1 %82", kEnd}},
  });
}

TEST(FormAuxiliary, EarlierLineDoesNotLeakIntoALineWithoutClosingParenthesis) {
  AnalysisHarness h;
  ExpectAnalysis(h, {"(0:82)",
                     {"A1 %82"},
                     {},
                     {Pass("(0:82)"), kForm, kColon, "A formai alosztas fotablazati resze: 82",
                      kPutBack, kRestart, Pass("82"), kMain, kOk, "A1 %82", kEnd}});
  // Neither the earlier auxiliary nor its main-table part comes back.
  ExpectAnalysis(
      h, {"(01", {"A1 %(01"}, {}, {Pass("(01"), kForm, kOk, "A1 %(01", kEnd}, kFormEndLabel});
}

// The records after a colon form carry the line's notation, though its main-table part is put
// back over bytes of the line that the notation was read from.
TEST(FormAuxiliary, RecordsAfterAPutBackPartCarryTheLinesNotation) {
  struct Notations : RecordListener {
    void RecordWritten(const RecordEvent& e) override {
      seen.push_back(std::string(e.component) + " " + std::string(e.notation));
    }
    std::vector<std::string> seen;
  } listener;
  AnalysisHarness h;
  RecordCounts counts;
  h.state.out.tap = RecordTap(listener, counts, true);
  for (int line = 0; line < 2; ++line) {
    listener.seen.clear();
    h.state.itemId = "A1 ";
    h.state.rest = "94(0:123456789)(075)";
    h.state.notation = h.state.rest.view();
    AnalyseRest(h.state);
    EXPECT_EQ(listener.seen,
              (std::vector<std::string>{"94 94(0:123456789)(075)", "123456789 94(0:123456789)(075)",
                                        "(075) 94(0:123456789)(075)"}));
  }
}

}  // namespace
}  // namespace udcsplit

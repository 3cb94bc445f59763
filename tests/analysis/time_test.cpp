// Time auxiliary: from a quotation mark up to and including the next one, or the whole rest
// when none follows; cut off exactly, with a restart line whenever something is left.
#include <gtest/gtest.h>

#include "support/analysis_cases.h"

namespace udcsplit {
namespace {

using udcsplit::testing::ExpectEach;
using udcsplit::testing::kEnd;
using udcsplit::testing::kForm;
using udcsplit::testing::kOk;
using udcsplit::testing::kRestart;
using udcsplit::testing::kTime;
using udcsplit::testing::kWriterLabel;
using udcsplit::testing::Pass;

TEST(TimeAuxiliary, RunsToTheClosingQuotationMark) {
  ExpectEach({
      {"\"1945\"(075)",
       {"A1 %\"1945\"", "A1 %(075)"},
       {},
       {Pass("\"1945\"(075)"), kTime, "Az ido alosztas: \"1945\"", kOk, "A1 %\"1945\"", kRestart,
        Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd},
       analysis_text::kFormEndLabel},
      {"\"1945\"",
       {"A1 %\"1945\""},
       {},
       {Pass("\"1945\""), kTime, "Az ido alosztas: \"1945\"", kOk, "A1 %\"1945\"", kEnd},
       kWriterLabel},
      // Without a closing quotation mark the whole rest is the auxiliary.
      {"\"19",
       {"A1 %\"19"},
       {},
       {Pass("\"19"), kTime, "Az ido alosztas: \"19", kOk, "A1 %\"19", kEnd},
       kWriterLabel},
      {"\"19(075)",
       {"A1 %\"19(075)"},
       {},
       {Pass("\"19(075)"), kTime, "Az ido alosztas: \"19(075)", kOk, "A1 %\"19(075)", kEnd}},
      {"\"",
       {"A1 %\""},
       {},
       {Pass("\""), kTime, "Az ido alosztas: \"", kOk, "A1 %\"", kEnd},
       kWriterLabel},
      {"\"1945\"\"1950\"",
       {"A1 %\"1945\"", "A1 %\"1950\""},
       {},
       {Pass("\"1945\"\"1950\""), kTime, "Az ido alosztas: \"1945\"", kOk, "A1 %\"1945\"", kRestart,
        Pass("\"1950\""), kTime, "Az ido alosztas: \"1950\"", kOk, "A1 %\"1950\"", kEnd}},
      {"\"1945\"=20",
       {"A1 %\"1945\"", "A1 %=20"},
       {},
       {Pass("\"1945\"=20"), kTime, "Az ido alosztas: \"1945\"", kOk, "A1 %\"1945\"", kRestart,
        Pass("=20"), analysis_text::kLanguageStart, "A nyelvi alosztas: =20", kOk, "A1 %=20",
        kEnd}},
  });
}

TEST(TimeAuxiliary, CutRemovesExactlyTheAuxiliaryAfterSeparators) {
  ExpectEach({
      // No lone closing quotation mark is left behind.
      {" \"19\"",
       {"A1 %\"19\""},
       {},
       {Pass("\"19\""), kTime, "Az ido alosztas: \"19\"", kOk, "A1 %\"19\"", kEnd},
       kWriterLabel},
      {"+\"1945\"(075)",
       {"A1 %\"1945\"", "A1 %(075)"},
       {},
       {Pass("\"1945\"(075)"), kTime, "Az ido alosztas: \"1945\"", kOk, "A1 %\"1945\"", kRestart,
        Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd}},
      // The scan passes the end of the rest: no closing quotation mark, no error.
      {" \"19",
       {"A1 %\"19"},
       {},
       {Pass("\"19"), kTime, "Az ido alosztas: \"19", kOk, "A1 %\"19", kEnd},
       kWriterLabel},
      {"  \"", {"A1 %\""}, {}, {Pass("\""), kTime, "Az ido alosztas: \"", kOk, "A1 %\"", kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

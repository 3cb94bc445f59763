// Ethnic auxiliary: "(=" up to and including the first ")", written unsplit, cut off exactly and
// never followed by a restart line.
#include <gtest/gtest.h>

#include "support/analysis_cases.h"
#include "support/analysis_harness.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::ExpectAnalysis;
using udcsplit::testing::ExpectEach;
using udcsplit::testing::kEnd;
using udcsplit::testing::kEthnic;
using udcsplit::testing::kForm;
using udcsplit::testing::kOk;
using udcsplit::testing::kRestart;
using udcsplit::testing::kWriterLabel;
using udcsplit::testing::Pass;

// The handler does no bracket matching, so a nested parenthesis ends the auxiliary early:
// "(=30(439))" is cut after nine characters, and the ")" left over gets a pass of its own that no
// handler takes, which ends the line with nothing more written.
TEST(EthnicAuxiliary, EndsAtTheFirstClosingParenthesis) {
  // Where a case ends with a label, it is the location label left at the end and shows which step
  // ran last. After "(=30)" it is still the writer's: a pass sets its own label even on an empty
  // rest, so no further pass was begun.
  ExpectEach({
      {"(=30)(075)",
       {"A1 %(=30)", "A1 %(075)"},
       {},
       {Pass("(=30)(075)"), kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", Pass("(075)"),
        kForm, kOk, "A1 %(075)", kEnd},
       analysis_text::kFormEndLabel},
      {"(=30)",
       {"A1 %(=30)"},
       {},
       {Pass("(=30)"), kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", kEnd},
       kWriterLabel},
      {"(=30)=20",
       {"A1 %(=30)", "A1 %=20"},
       {},
       {Pass("(=30)=20"), kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", Pass("=20"),
        analysis_text::kLanguageStart, "A nyelvi alosztas: =20", kOk, "A1 %=20", kEnd}},
      // Signs inside an ethnic auxiliary do not split it.
      {"(=30+4)",
       {"A1 %(=30+4)"},
       {},
       {Pass("(=30+4)"), kEthnic, "A nepi alosztas: (=30+4)", kOk, "A1 %(=30+4)", kEnd}},
      {"(=30(439))",
       {"A1 %(=30(439)"},
       {},
       {Pass("(=30(439))"), kEthnic, "A nepi alosztas: (=30(439)", kOk, "A1 %(=30(439)", Pass(")"),
        kEnd},
       analysis_text::kPassLabel},
      // The restart line that follows belongs to the language handler, not to this one.
      {"(=30)=20(075)",
       {"A1 %(=30)", "A1 %=20", "A1 %(075)"},
       {},
       {Pass("(=30)=20(075)"), kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)",
        Pass("=20(075)"), analysis_text::kLanguageStart, "A nyelvi alosztas: =20", kOk, "A1 %=20",
        kRestart, Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd}},
  });
}

// The pass measures the rest before its clean-up, so for "+(=30)(075)" that length is 11 while the
// handler sees 10 characters. A cut relying on it would be one off and damage "(075)". The last
// case puts the separator in the middle of a line, where the place handler leaves it for the next
// pass to strip.
TEST(EthnicAuxiliary, CutRemovesExactlyTheAuxiliaryAfterSeparators) {
  ExpectEach({
      {"+(=30)(075)",
       {"A1 %(=30)", "A1 %(075)"},
       {},
       {Pass("(=30)(075)"), kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", Pass("(075)"),
        kForm, kOk, "A1 %(075)", kEnd}},
      {" (=30)",
       {"A1 %(=30)"},
       {},
       {Pass("(=30)"), kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", kEnd},
       kWriterLabel},
      {"(439)+(=30)(075)",
       {"A1 %(439)", "A1 %(=30)", "A1 %(075)"},
       {},
       {Pass("(439)+(=30)(075)"), analysis_text::kPlaceStart, kOk, "A1 %(439)", Pass("(=30)(075)"),
        kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", Pass("(075)"), kForm, kOk, "A1 %(075)",
        kEnd}},
  });
}

// With no ")" to find, the end of the rest closes the auxiliary. Two characters, "(=", are enough
// to choose the handler, so even they make a record.
TEST(EthnicAuxiliary, WithoutClosingParenthesisTakesTheWholeRest) {
  ExpectEach({
      {"(=30",
       {"A1 %(=30"},
       {},
       {Pass("(=30"), kEthnic, "A nepi alosztas: (=30", kOk, "A1 %(=30", kEnd},
       kWriterLabel},
      {"(=", {"A1 %(="}, {}, {Pass("(="), kEthnic, "A nepi alosztas: (=", kOk, "A1 %(=", kEnd}},
      {" (=30",
       {"A1 %(=30"},
       {},
       {Pass("(=30"), kEthnic, "A nepi alosztas: (=30", kOk, "A1 %(=30", kEnd}},
  });
}

// Both lines run on one harness, in this order, so whatever the first leaves in the state is there
// when the second is analysed.
TEST(EthnicAuxiliary, EarlierLineDoesNotLeakIntoALineWithoutClosingParenthesis) {
  AnalysisHarness h;
  ExpectAnalysis(h, {"(=30)",
                     {"A1 %(=30)"},
                     {},
                     {Pass("(=30)"), kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", kEnd}});
  // "(=4" is shorter than "(=30)" and differs from its third character on, so leftover text or an
  // old end position would show in the record or the log.
  ExpectAnalysis(h, {"(=4",
                     {"A1 %(=4"},
                     {},
                     {Pass("(=4"), kEthnic, "A nepi alosztas: (=4", kOk, "A1 %(=4", kEnd},
                     kWriterLabel});
}

}  // namespace
}  // namespace udcsplit

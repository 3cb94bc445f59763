// Place auxiliary: a parenthesised group at the front of the rest, split at its first "+", "="
// or "-" (tested in that order), cut off exactly and never followed by a restart line.
#include <gtest/gtest.h>

#include "support/analysis_cases.h"
#include "support/analysis_harness.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::ExpectAnalysis;
using udcsplit::testing::ExpectEach;
using udcsplit::testing::kEnd;
using udcsplit::testing::kForm;
using udcsplit::testing::kOk;
using udcsplit::testing::kPlace;
using udcsplit::testing::kWriterLabel;
using udcsplit::testing::Pass;

constexpr std::string_view kPlus = analysis_text::kPlacePlus;
constexpr std::string_view kEquals = analysis_text::kPlaceEquals;
constexpr std::string_view kHyphen = analysis_text::kPlaceHyphen;

TEST(PlaceAuxiliary, SplitsAndCutsEachForm) {
  ExpectEach({
      {"(439)(075)",
       {"A1 %(439)", "A1 %(075)"},
       {},
       {Pass("(439)(075)"), kPlace, kOk, "A1 %(439)", Pass("(075)"), kForm, kOk, "A1 %(075)",
        kEnd}},
      {"(439)", {"A1 %(439)"}, {}, {Pass("(439)"), kPlace, kOk, "A1 %(439)", kEnd}, kWriterLabel},
      {"(430+436)",
       {"A1 %(430)", "A1 %(436)"},
       {},
       {Pass("(430+436)"), kPlace, kPlus, "Az elso foldrajzi jelzet: (430)",
        "A masodik foldrajzi jelzet: (436)", kOk, "A1 %(430)", kOk, "A1 %(436)", kEnd},
       kWriterLabel},
      // A "+" anywhere wins over an earlier "-".
      {"(4-11+5)",
       {"A1 %(4-11)", "A1 %(5)"},
       {},
       {Pass("(4-11+5)"), kPlace, kPlus, "Az elso foldrajzi jelzet: (4-11)",
        "A masodik foldrajzi jelzet: (5)", kOk, "A1 %(4-11)", kOk, "A1 %(5)", kEnd}},
      // Only the first "+" splits.
      {"(4+5+6)",
       {"A1 %(4)", "A1 %(5+6)"},
       {},
       {Pass("(4+5+6)"), kPlace, kPlus, "Az elso foldrajzi jelzet: (4)",
        "A masodik foldrajzi jelzet: (5+6)", kOk, "A1 %(4)", kOk, "A1 %(5+6)", kEnd}},
      // A sign right before the closing parenthesis still splits.
      {"(4+)",
       {"A1 %(4)", "A1 %()"},
       {},
       {Pass("(4+)"), kPlace, kPlus, "Az elso foldrajzi jelzet: (4)",
        "A masodik foldrajzi jelzet: ()", kOk, "A1 %(4)", kOk, "A1 %()", kEnd}},
      {"(436=30)",
       {"A1 %(436)", "A1 %(=30)"},
       {},
       {Pass("(436=30)"), kPlace, kEquals, "A foldrajzi jelzetelem: (436)",
        "A nepi alosztas: (=30)", kOk, "A1 %(436)", kOk, "A1 %(=30)", kEnd},
       kWriterLabel},
      // An "=" wins over an earlier "-"; a later "-" stays in the ethnic part.
      {"(4-1=30)",
       {"A1 %(4-1)", "A1 %(=30)"},
       {},
       {Pass("(4-1=30)"), kPlace, kEquals, "A foldrajzi jelzetelem: (4-1)",
        "A nepi alosztas: (=30)", kOk, "A1 %(4-1)", kOk, "A1 %(=30)", kEnd}},
      {"(4=30-1)",
       {"A1 %(4)", "A1 %(=30-1)"},
       {},
       {Pass("(4=30-1)"), kPlace, kEquals, "A foldrajzi jelzetelem: (4)",
        "A nepi alosztas: (=30-1)", kOk, "A1 %(4)", kOk, "A1 %(=30-1)", kEnd}},
      {"(4-11)",
       {"A1 %(4)", "A1 %(1-11)"},
       {},
       {Pass("(4-11)"), kPlace, kHyphen, "Az alapjelzet: (4)", kOk, "A1 %(4)",
        "A foldrajzon beluli alosztas: (1-11)", kOk, "A1 %(1-11)", kEnd},
       kWriterLabel},
      {"(4-11-5)",
       {"A1 %(4)", "A1 %(1-11-5)"},
       {},
       {Pass("(4-11-5)"), kPlace, kHyphen, "Az alapjelzet: (4)", kOk, "A1 %(4)",
        "A foldrajzon beluli alosztas: (1-11-5)", kOk, "A1 %(1-11-5)", kEnd}},
      {"(1-11)",
       {"A1 %(1)", "A1 %(1-11)"},
       {},
       {Pass("(1-11)"), kPlace, kHyphen, "Az alapjelzet: (1)", kOk, "A1 %(1)",
        "A foldrajzon beluli alosztas: (1-11)", kOk, "A1 %(1-11)", kEnd}},
      // Signs after the closing parenthesis are not the auxiliary's.
      {"(4)-05",
       {"A1 %(4)", "A1 %-05"},
       {},
       {Pass("(4)-05"), kPlace, kOk, "A1 %(4)", Pass("-05"), analysis_text::kCharacteristicStart,
        "Az aktualis sor: -05", "Az ismerv alosztas: -05", kOk, "A1 %-05", kEnd}},
      {"(4)=20",
       {"A1 %(4)", "A1 %=20"},
       {},
       {Pass("(4)=20"), kPlace, kOk, "A1 %(4)", Pass("=20"), analysis_text::kLanguageStart,
        "A nyelvi alosztas: =20", kOk, "A1 %=20", kEnd}},
      // Only the first ")" ends the auxiliary; the line ends on the one left over.
      {"(4(075))",
       {"A1 %(4(075)"},
       {},
       {Pass("(4(075))"), kPlace, kOk, "A1 %(4(075)", Pass(")"), kEnd},
       analysis_text::kPassLabel},
  });
}

TEST(PlaceAuxiliary, CutRemovesExactlyTheAuxiliaryAfterSeparators) {
  ExpectEach({
      {"(439)+(437)(075)",
       {"A1 %(439)", "A1 %(437)", "A1 %(075)"},
       {},
       {Pass("(439)+(437)(075)"), kPlace, kOk, "A1 %(439)", Pass("(437)(075)"), kPlace, kOk,
        "A1 %(437)", Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd}},
      {" (439)", {"A1 %(439)"}, {}, {Pass("(439)"), kPlace, kOk, "A1 %(439)", kEnd}, kWriterLabel},
      // Two leading spaces are both removed before a split auxiliary.
      {"  (430+436)(075)",
       {"A1 %(430)", "A1 %(436)", "A1 %(075)"},
       {},
       {Pass("(430+436)(075)"), kPlace, kPlus, "Az elso foldrajzi jelzet: (430)",
        "A masodik foldrajzi jelzet: (436)", kOk, "A1 %(430)", kOk, "A1 %(436)", Pass("(075)"),
        kForm, kOk, "A1 %(075)", kEnd}},
      // Four separators removed, more than the auxiliary is long: it is still written once.
      {" _+:(4)", {"A1 %(4)"}, {}, {Pass("(4)"), kPlace, kOk, "A1 %(4)", kEnd}, kWriterLabel},
  });
}

TEST(PlaceAuxiliary, WithoutClosingParenthesisTakesTheWholeRest) {
  ExpectEach({
      {"(439", {"A1 %(439"}, {}, {Pass("(439"), kPlace, kOk, "A1 %(439", kEnd}, kWriterLabel},
      {"+(439", {"A1 %(439"}, {}, {Pass("(439"), kPlace, kOk, "A1 %(439", kEnd}},
      {"(4+5",
       {"A1 %(4)", "A1 %(5"},
       {},
       {Pass("(4+5"), kPlace, kPlus, "Az elso foldrajzi jelzet: (4)",
        "A masodik foldrajzi jelzet: (5", kOk, "A1 %(4)", kOk, "A1 %(5", kEnd}},
      {"(4-11",
       {"A1 %(4)", "A1 %(1-11"},
       {},
       {Pass("(4-11"), kPlace, kHyphen, "Az alapjelzet: (4)", kOk, "A1 %(4)",
        "A foldrajzon beluli alosztas: (1-11", kOk, "A1 %(1-11", kEnd}},
  });
}

TEST(PlaceAuxiliary, EarlierLineDoesNotLeakIntoALineWithoutClosingParenthesis) {
  AnalysisHarness h;
  ExpectAnalysis(h,
                 {"(430+436)",
                  {"A1 %(430)", "A1 %(436)"},
                  {},
                  {Pass("(430+436)"), kPlace, kPlus, "Az elso foldrajzi jelzet: (430)",
                   "A masodik foldrajzi jelzet: (436)", kOk, "A1 %(430)", kOk, "A1 %(436)", kEnd}});
  ExpectAnalysis(
      h, {"(52", {"A1 %(52"}, {}, {Pass("(52"), kPlace, kOk, "A1 %(52", kEnd}, kWriterLabel});
}

}  // namespace
}  // namespace udcsplit

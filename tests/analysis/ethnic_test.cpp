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

TEST(EthnicAuxiliary, EndsAtTheFirstClosingParenthesis) {
  ExpectEach({
      {"(=30)(075)",
       {"A1 %(=30)", "A1 %(075)"},
       {},
       {"Az elemzendo sor: (=30)(075)", kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)",
        "Az elemzendo sor: (075)", kForm, kOk, "A1 %(075)", kEnd},
       "FormaiVege"},
      {"(=30)",
       {"A1 %(=30)"},
       {},
       {"Az elemzendo sor: (=30)", kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", kEnd},
       kWriterLabel},
      {"(=30)=20",
       {"A1 %(=30)", "A1 %=20"},
       {},
       {"Az elemzendo sor: (=30)=20", kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)",
        "Az elemzendo sor: =20", "Ez a sor egy nyelvi alosztassal kezdodik.",
        "A nyelvi alosztas: =20", kOk, "A1 %=20", kEnd}},
      // Signs inside an ethnic auxiliary do not split it.
      {"(=30+4)",
       {"A1 %(=30+4)"},
       {},
       {"Az elemzendo sor: (=30+4)", kEthnic, "A nepi alosztas: (=30+4)", kOk, "A1 %(=30+4)",
        kEnd}},
      {"(=30(439))",
       {"A1 %(=30(439)"},
       {},
       {"Az elemzendo sor: (=30(439))", kEthnic, "A nepi alosztas: (=30(439)", kOk, "A1 %(=30(439)",
        "Az elemzendo sor: )", kEnd},
       "Sorelemzes"},
      // The restart line that follows belongs to the language handler, not to this one.
      {"(=30)=20(075)",
       {"A1 %(=30)", "A1 %=20", "A1 %(075)"},
       {},
       {"Az elemzendo sor: (=30)=20(075)", kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)",
        "Az elemzendo sor: =20(075)", "Ez a sor egy nyelvi alosztassal kezdodik.",
        "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart, "Az elemzendo sor: (075)", kForm, kOk,
        "A1 %(075)", kEnd}},
  });
}

TEST(EthnicAuxiliary, CutRemovesExactlyTheAuxiliaryAfterSeparators) {
  ExpectEach({
      {"+(=30)(075)",
       {"A1 %(=30)", "A1 %(075)"},
       {},
       {"Az elemzendo sor: (=30)(075)", kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)",
        "Az elemzendo sor: (075)", kForm, kOk, "A1 %(075)", kEnd}},
      {" (=30)",
       {"A1 %(=30)"},
       {},
       {"Az elemzendo sor: (=30)", kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", kEnd},
       kWriterLabel},
      {"(439)+(=30)(075)",
       {"A1 %(439)", "A1 %(=30)", "A1 %(075)"},
       {},
       {"Az elemzendo sor: (439)+(=30)(075)", "Ez a sor foldrajzi alosztassal kezdodik.", kOk,
        "A1 %(439)", "Az elemzendo sor: (=30)(075)", kEthnic, "A nepi alosztas: (=30)", kOk,
        "A1 %(=30)", "Az elemzendo sor: (075)", kForm, kOk, "A1 %(075)", kEnd}},
  });
}

TEST(EthnicAuxiliary, WithoutClosingParenthesisTakesTheWholeRest) {
  ExpectEach({
      {"(=30",
       {"A1 %(=30"},
       {},
       {"Az elemzendo sor: (=30", kEthnic, "A nepi alosztas: (=30", kOk, "A1 %(=30", kEnd},
       kWriterLabel},
      {"(=",
       {"A1 %(="},
       {},
       {"Az elemzendo sor: (=", kEthnic, "A nepi alosztas: (=", kOk, "A1 %(=", kEnd}},
      {" (=30",
       {"A1 %(=30"},
       {},
       {"Az elemzendo sor: (=30", kEthnic, "A nepi alosztas: (=30", kOk, "A1 %(=30", kEnd}},
  });
}

TEST(EthnicAuxiliary, EarlierLineDoesNotLeakIntoALineWithoutClosingParenthesis) {
  AnalysisHarness h;
  ExpectAnalysis(
      h, {"(=30)",
          {"A1 %(=30)"},
          {},
          {"Az elemzendo sor: (=30)", kEthnic, "A nepi alosztas: (=30)", kOk, "A1 %(=30)", kEnd}});
  ExpectAnalysis(h,
                 {"(=4",
                  {"A1 %(=4"},
                  {},
                  {"Az elemzendo sor: (=4", kEthnic, "A nepi alosztas: (=4", kOk, "A1 %(=4", kEnd},
                  kWriterLabel});
}

}  // namespace
}  // namespace udcsplit

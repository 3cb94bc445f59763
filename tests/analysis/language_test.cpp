// Language auxiliary: "=" and what follows up to a second "=" or a byte below "0" other than
// ".", cut off exactly, with a restart line whenever something is left.
#include <gtest/gtest.h>

#include "support/analysis_cases.h"

namespace udcsplit {
namespace {

using udcsplit::testing::ExpectEach;
using udcsplit::testing::kEnd;
using udcsplit::testing::kForm;
using udcsplit::testing::kLanguage;
using udcsplit::testing::kOk;
using udcsplit::testing::kRestart;
using udcsplit::testing::kWriterLabel;
using udcsplit::testing::Pass;

TEST(LanguageAuxiliary, EndsAtItsStopCharacters) {
  ExpectEach({
      {"=20(075)",
       {"A1 %=20", "A1 %(075)"},
       {},
       {Pass("=20(075)"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart,
        Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd},
       analysis_text::kFormEndLabel},
      // The colon belongs to the auxiliary; with nothing left there is no restart line.
      {"=111:82",
       {"A1 %=111:82"},
       {},
       {Pass("=111:82"), kLanguage, "A nyelvi alosztas: =111:82", kOk, "A1 %=111:82", kEnd},
       kWriterLabel},
      {"=20.1-05",
       {"A1 %=20.1", "A1 %-05"},
       {},
       {Pass("=20.1-05"), kLanguage, "A nyelvi alosztas: =20.1", kOk, "A1 %=20.1", kRestart,
        Pass("-05"), analysis_text::kCharacteristicStart, "Az aktualis sor: -05",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kEnd}},
      {"=20=30",
       {"A1 %=20", "A1 %=30"},
       {},
       {Pass("=20=30"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart, Pass("=30"),
        kLanguage, "A nyelvi alosztas: =30", kOk, "A1 %=30", kEnd}},
      {"=",
       {"A1 %="},
       {},
       {Pass("="), kLanguage, "A nyelvi alosztas: =", kOk, "A1 %=", kEnd},
       kWriterLabel},
      // A second "=" right after the first ends the auxiliary at once.
      {"==",
       {"A1 %=", "A1 %="},
       {},
       {Pass("=="), kLanguage, "A nyelvi alosztas: =", kOk, "A1 %=", kRestart, Pass("="), kLanguage,
        "A nyelvi alosztas: =", kOk, "A1 %=", kEnd}},
      // The space stays in front of the rest and the next pass removes it.
      {"=20 (075)",
       {"A1 %=20", "A1 %(075)"},
       {},
       {Pass("=20 (075)"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart,
        Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd}},
      // Square brackets, letters and bytes above 127 belong to the auxiliary.
      {"=20[1]",
       {"A1 %=20[1]"},
       {},
       {Pass("=20[1]"), kLanguage, "A nyelvi alosztas: =20[1]", kOk, "A1 %=20[1]", kEnd}},
      {"=hu\xE9",
       {"A1 %=hu\xE9"},
       {},
       {Pass("=hu\xE9"), kLanguage, "A nyelvi alosztas: =hu\xE9", kOk, "A1 %=hu\xE9", kEnd}},
      // The apostrophe and the slash end it; nothing analyses what they begin.
      {"=20'1",
       {"A1 %=20"},
       {},
       {Pass("=20'1"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart, Pass("'1"),
        kEnd},
       analysis_text::kPassLabel},
      {"=20/30",
       {"A1 %=20"},
       {},
       {Pass("=20/30"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart, Pass("/30"),
        kEnd}},
      {"=20\t5",
       {"A1 %=20"},
       {},
       {Pass("=20\t5"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart, Pass("\t5"),
        kEnd}},
      {"=20\"19\"",
       {"A1 %=20", "A1 %\"19\""},
       {},
       {Pass("=20\"19\""), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart,
        Pass("\"19\""), analysis_text::kTimeStart, "Az ido alosztas: \"19\"", kOk, "A1 %\"19\"",
        kEnd}},
  });
}

TEST(LanguageAuxiliary, CutRemovesExactlyTheAuxiliaryAfterSeparators) {
  ExpectEach({
      {"+=20(075)",
       {"A1 %=20", "A1 %(075)"},
       {},
       {Pass("=20(075)"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart,
        Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd}},
      {" =20",
       {"A1 %=20"},
       {},
       {Pass("=20"), kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kEnd},
       kWriterLabel},
      // A place auxiliary, a "+", then two languages: no stray main-table number appears.
      {"(439)+=20=30",
       {"A1 %(439)", "A1 %=20", "A1 %=30"},
       {},
       {Pass("(439)+=20=30"), analysis_text::kPlaceStart, kOk, "A1 %(439)", Pass("=20=30"),
        kLanguage, "A nyelvi alosztas: =20", kOk, "A1 %=20", kRestart, Pass("=30"), kLanguage,
        "A nyelvi alosztas: =30", kOk, "A1 %=30", kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

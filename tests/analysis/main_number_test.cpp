// Tests of the main-table number scanner: where the number ends, what is flagged inside it, which
// file the record goes to, and what the analysis receives after it. Every case compares the whole
// log of the notation, the lines of the analysis passes that follow included.
#include <gtest/gtest.h>

#include "support/analysis_cases.h"

namespace udcsplit {
namespace {

using udcsplit::testing::ExpectEach;
using udcsplit::testing::kAnalogy;
using udcsplit::testing::kEnd;
using udcsplit::testing::kMain;
using udcsplit::testing::kOk;
using udcsplit::testing::kProblem;
using udcsplit::testing::kRestart;
using udcsplit::testing::Pass;

constexpr char kCharacteristic[] = "Ismerv szerinti alosztas. Vege a fotablazati szamnak.";
constexpr char kHyphen[] = "Kotojeles alosztas.";
constexpr char kRestrictedHyphenZero[] = "Problema! Kotojel nullas korlatozottan kozos alosztas.";

TEST(ScanMainNumber, CutsTheNumberAndWritesItWhereItBelongs) {
  ExpectEach({
      // Digits and dots only: the number takes the whole rest and the line ends with it.
      {"621.3",
       {"A1 %621.3"},
       {},
       {Pass("621.3"), kMain, kOk, "A1 %621.3", kEnd},
       analysis_text::kMainRestartLabel},
      {"5",
       {"A1 %5"},
       {},
       {Pass("5"), kMain, kOk, "A1 %5", kEnd},
       analysis_text::kMainRestartLabel},
      // A terminator in the last position belongs to the number; a closing bracket is dropped.
      {"621.3]",
       {"A1 %621.3"},
       {},
       {Pass("621.3]"), kMain, "Zaro szogletes zarojel. Vege a fotablazati szamnak", kOk,
        "A1 %621.3", kEnd},
       analysis_text::kMainRestartLabel},
      {"621+",
       {"A1 %621+"},
       {},
       {Pass("621+"), kMain, "Plusz jel. Vege a fotablazati szamnak", kOk, "A1 %621+", kEnd},
       analysis_text::kMainRestartLabel},
      {"621 ",
       {"A1 %621 "},
       {},
       {Pass("621 "), kMain, "Szokoz. Vege a fotablazati szamnak.", kOk, "A1 %621 ", kEnd},
       analysis_text::kMainRestartLabel},
      // "-0" ends the number outside 616 to 619, and the characteristic follows.
      {"621-05",
       {"A1 %621", "A1 %-05"},
       {},
       {Pass("621-05"), kMain, kCharacteristic, kOk, "A1 %621", kRestart, Pass("-05"),
        analysis_text::kCharacteristicStart, "Az aktualis sor: -05", "Az ismerv alosztas: -05", kOk,
        "A1 %-05", kEnd}},
      {"61-05",
       {"A1 %61", "A1 %-05"},
       {},
       {Pass("61-05"), kMain, kCharacteristic, kOk, "A1 %61", kRestart, Pass("-05"),
        analysis_text::kCharacteristicStart, "Az aktualis sor: -05", "Az ismerv alosztas: -05", kOk,
        "A1 %-05", kEnd}},
      {"620-05",
       {"A1 %620", "A1 %-05"},
       {},
       {Pass("620-05"), kMain, kCharacteristic, kOk, "A1 %620", kRestart, Pass("-05"),
        analysis_text::kCharacteristicStart, "Az aktualis sor: -05", "Az ismerv alosztas: -05", kOk,
        "A1 %-05", kEnd}},
      // In 616 to 619 every "-0" is a restricted auxiliary kept inside the number.
      {"616-006",
       {},
       {"A1 %616-006"},
       {Pass("616-006"), kMain, kRestrictedHyphenZero, kProblem, "A1 %616-006", kEnd},
       analysis_text::kMainRestartLabel},
      {"617-05-07",
       {},
       {"A1 %617-05-07"},
       {Pass("617-05-07"), kMain, kRestrictedHyphenZero, kRestrictedHyphenZero, kProblem,
        "A1 %617-05-07", kEnd},
       analysis_text::kMainRestartLabel},
      // ".00" ends the number; ".0" followed by anything else is flagged and kept.
      {"621.004",
       {"A1 %621", "A1 %.004"},
       {},
       {Pass("621.004"), kMain, "Pont nulla nulla. Vege a fotablazati szamnak", kOk, "A1 %621",
        kRestart, Pass(".004"), analysis_text::kPointOfViewStart,
        "A szempont szerinti alosztas: .004", kOk, "A1 %.004", kEnd}},
      {"621.04",
       {},
       {"A1 %621.04"},
       {Pass("621.04"), kMain, "Problema! Pont nullas korlatozottan kozos alosztas.", kProblem,
        "A1 %621.04", kEnd},
       analysis_text::kMainRestartLabel},
      {"621'1",
       {},
       {"A1 %621'1"},
       {Pass("621'1"), kMain, "Problema! Aposztrofos alosztas.", kProblem, "A1 %621'1", kEnd},
       analysis_text::kMainRestartLabel},
      {"621./5",
       {"A1 %621./5"},
       {},
       {Pass("621./5"), kMain, "Pont per jel a fotablazati szamban.", kOk, "A1 %621./5", kEnd},
       analysis_text::kMainRestartLabel},
      // A plain hyphen stays in the number; 621-1 is also an analogy (rule 152), 620-1 is not.
      {"621-1",
       {},
       {"A1 %621-1"},
       {Pass("621-1"), kMain, kAnalogy, kHyphen, kProblem, "A1 %621-1", kEnd},
       analysis_text::kMainRestartLabel},
      {"620-1",
       {"A1 %620-1"},
       {},
       {Pass("620-1"), kMain, kHyphen, kOk, "A1 %620-1", kEnd},
       analysis_text::kMainRestartLabel},
      // After an analogy a "-0" is logged but does not end the number; the hyphen rows follow.
      {"002-05",
       {},
       {"A1 %002-05"},
       {Pass("002-05"), kMain, kAnalogy, kCharacteristic, kHyphen, kProblem, "A1 %002-05", kEnd},
       analysis_text::kMainRestartLabel},
      {"002-005",
       {},
       {"A1 %002-005"},
       {Pass("002-005"), kMain, kAnalogy, kCharacteristic,
        "Problema! Kotojel nulla nullas korlatozottan kozos alosztas.", kProblem, "A1 %002-005",
        kEnd},
       analysis_text::kMainRestartLabel},
      // A hyphen last: the scan runs past the end, the restart leaves nothing.
      {"621-",
       {"A1 %621-"},
       {},
       {Pass("621-"), kMain, kHyphen, kOk, "A1 %621-", kRestart, kEnd},
       analysis_text::kPassLabel},
      // Terminators before the end, and the separators the restart strips.
      {"621::3",
       {"A1 %621", "A1 %3"},
       {},
       {Pass("621::3"), kMain, "Kettospont. Vege a fotablazati szamnak", kOk, "A1 %621", kRestart,
        Pass("3"), kMain, kOk, "A1 %3", kEnd},
       analysis_text::kMainRestartLabel},
      {"621[(439)]",
       {"A1 %621", "A1 %(439)"},
       {},
       {Pass("621[(439)]"), kMain, "Nyito szogletes zarojel. Vege a fotablazati szamnak", kOk,
        "A1 %621", kRestart, Pass("(439)"), analysis_text::kPlaceStart, kOk, "A1 %(439)", kEnd}},
      {"621.3(439)",
       {"A1 %621.3", "A1 %(439)"},
       {},
       {Pass("621.3(439)"), kMain, "Nyito kerek zarojel. Vege a fotablazati szamnak", kOk,
        "A1 %621.3", kRestart, Pass("(439)"), analysis_text::kPlaceStart, kOk, "A1 %(439)", kEnd}},
      {"621_5",
       {"A1 %621", "A1 %5"},
       {},
       {Pass("621_5"), kMain, "Alahuzas karakter. Vege a fotablazati szamnak.", kOk, "A1 %621",
        kRestart, Pass("5"), kMain, kOk, "A1 %5", kEnd},
       analysis_text::kMainRestartLabel},
      {"621\"19\"",
       {"A1 %621", "A1 %\"19\""},
       {},
       {Pass("621\"19\""), kMain, "Idezojel. Vege a fotablazati szamnak.", kOk, "A1 %621", kRestart,
        Pass("\"19\""), analysis_text::kTimeStart, "Az ido alosztas: \"19\"", kOk, "A1 %\"19\"",
        kEnd}},
      {"621=20",
       {"A1 %621", "A1 %=20"},
       {},
       {Pass("621=20"), kMain, "Egyenlosegjel. Vege a fotablazati szamnak", kOk, "A1 %621",
        kRestart, Pass("=20"), analysis_text::kLanguageStart, "A nyelvi alosztas: =20", kOk,
        "A1 %=20", kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

// Tests of the main-table number scanner: where the number ends, what is flagged inside it, which
// file the record goes to, and what the analysis receives after it. Every case compares the whole
// log of the notation, the lines of the analysis passes that follow included.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/analysis_harness.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::Written;
using Lines = std::vector<std::string>;

constexpr std::string_view kPass = "Az elemzendo sor: ";
constexpr std::string_view kMain = "Ez a sor egy fotablazati szammal kezdodik.";
constexpr std::string_view kProcessed = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
constexpr std::string_view kProblem =
    "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";
constexpr std::string_view kRestart = "Most ujrakezdjuk a sorelemzest.";
constexpr std::string_view kLineEnd = "Elfogyott a sor.";
constexpr std::string_view kAnalogy =
    "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.";
constexpr std::string_view kCharacteristic =
    "Ismerv szerinti alosztas. Vege a fotablazati szamnak.";
constexpr std::string_view kHyphen = "Kotojeles alosztas.";
constexpr std::string_view kRestrictedHyphenZero =
    "Problema! Kotojel nullas korlatozottan kozos alosztas.";

std::string Pass(std::string_view rest) { return std::string(kPass) + std::string(rest); }

struct MainNumberCase {
  std::string notation;
  Lines log;
  Lines ok;
  Lines problems;
  // The label in force when the line has ended; empty where it tells nothing about this handler.
  std::string finalLabel;
};

TEST(ScanMainNumber, CutsTheNumberAndWritesItWhereItBelongs) {
  const std::vector<MainNumberCase> cases = {
      // Digits and dots only: the number takes the whole rest and the line ends with it.
      {"621.3",
       {Pass("621.3"), std::string(kMain), std::string(kProcessed), "A1 %621.3",
        std::string(kLineEnd)},
       {"A1 %621.3"},
       {},
       "fotablazatvege2"},
      {"5",
       {Pass("5"), std::string(kMain), std::string(kProcessed), "A1 %5", std::string(kLineEnd)},
       {"A1 %5"},
       {},
       "fotablazatvege2"},
      // A terminator in the last position belongs to the number; a closing bracket is dropped.
      {"621.3]",
       {Pass("621.3]"), std::string(kMain), "Zaro szogletes zarojel. Vege a fotablazati szamnak",
        std::string(kProcessed), "A1 %621.3", std::string(kLineEnd)},
       {"A1 %621.3"},
       {},
       "fotablazatvege2"},
      {"621+",
       {Pass("621+"), std::string(kMain), "Plusz jel. Vege a fotablazati szamnak",
        std::string(kProcessed), "A1 %621+", std::string(kLineEnd)},
       {"A1 %621+"},
       {},
       "fotablazatvege2"},
      {"621 ",
       {Pass("621 "), std::string(kMain), "Szokoz. Vege a fotablazati szamnak.",
        std::string(kProcessed), "A1 %621 ", std::string(kLineEnd)},
       {"A1 %621 "},
       {},
       "fotablazatvege2"},
      // "-0" ends the number outside 616 to 619, and the characteristic follows.
      {"621-05",
       {Pass("621-05"), std::string(kMain), std::string(kCharacteristic), std::string(kProcessed),
        "A1 %621", std::string(kRestart), Pass("-05"), "Ez a sor egy ismerv alosztassal kezdodik.",
        "Az aktualis sor: -05", "Az ismerv alosztas: -05", std::string(kProcessed), "A1 %-05",
        std::string(kLineEnd)},
       {"A1 %621", "A1 %-05"},
       {},
       ""},
      {"61-05",
       {Pass("61-05"), std::string(kMain), std::string(kCharacteristic), std::string(kProcessed),
        "A1 %61", std::string(kRestart), Pass("-05"), "Ez a sor egy ismerv alosztassal kezdodik.",
        "Az aktualis sor: -05", "Az ismerv alosztas: -05", std::string(kProcessed), "A1 %-05",
        std::string(kLineEnd)},
       {"A1 %61", "A1 %-05"},
       {},
       ""},
      {"620-05",
       {Pass("620-05"), std::string(kMain), std::string(kCharacteristic), std::string(kProcessed),
        "A1 %620", std::string(kRestart), Pass("-05"), "Ez a sor egy ismerv alosztassal kezdodik.",
        "Az aktualis sor: -05", "Az ismerv alosztas: -05", std::string(kProcessed), "A1 %-05",
        std::string(kLineEnd)},
       {"A1 %620", "A1 %-05"},
       {},
       ""},
      // In 616 to 619 every "-0" is a restricted auxiliary kept inside the number.
      {"616-006",
       {Pass("616-006"), std::string(kMain), std::string(kRestrictedHyphenZero),
        std::string(kProblem), "A1 %616-006", std::string(kLineEnd)},
       {},
       {"A1 %616-006"},
       "fotablazatvege2"},
      {"617-05-07",
       {Pass("617-05-07"), std::string(kMain), std::string(kRestrictedHyphenZero),
        std::string(kRestrictedHyphenZero), std::string(kProblem), "A1 %617-05-07",
        std::string(kLineEnd)},
       {},
       {"A1 %617-05-07"},
       "fotablazatvege2"},
      // ".00" ends the number; ".0" followed by anything else is flagged and kept.
      {"621.004",
       {Pass("621.004"), std::string(kMain), "Pont nulla nulla. Vege a fotablazati szamnak",
        std::string(kProcessed), "A1 %621", std::string(kRestart), Pass(".004"),
        "Ez a sor egy szempont szerinti alosztassal kezdodik.",
        "A szempont szerinti alosztas: .004", std::string(kProcessed), "A1 %.004",
        std::string(kLineEnd)},
       {"A1 %621", "A1 %.004"},
       {},
       ""},
      {"621.04",
       {Pass("621.04"), std::string(kMain), "Problema! Pont nullas korlatozottan kozos alosztas.",
        std::string(kProblem), "A1 %621.04", std::string(kLineEnd)},
       {},
       {"A1 %621.04"},
       "fotablazatvege2"},
      {"621'1",
       {Pass("621'1"), std::string(kMain), "Problema! Aposztrofos alosztas.", std::string(kProblem),
        "A1 %621'1", std::string(kLineEnd)},
       {},
       {"A1 %621'1"},
       "fotablazatvege2"},
      {"621./5",
       {Pass("621./5"), std::string(kMain), "Pont per jel a fotablazati szamban.",
        std::string(kProcessed), "A1 %621./5", std::string(kLineEnd)},
       {"A1 %621./5"},
       {},
       "fotablazatvege2"},
      // A plain hyphen stays in the number; 621-1 is also an analogy (rule 152), 620-1 is not.
      {"621-1",
       {Pass("621-1"), std::string(kMain), std::string(kAnalogy), std::string(kHyphen),
        std::string(kProblem), "A1 %621-1", std::string(kLineEnd)},
       {},
       {"A1 %621-1"},
       "fotablazatvege2"},
      {"620-1",
       {Pass("620-1"), std::string(kMain), std::string(kHyphen), std::string(kProcessed),
        "A1 %620-1", std::string(kLineEnd)},
       {"A1 %620-1"},
       {},
       "fotablazatvege2"},
      // After an analogy a "-0" is logged but does not end the number; the hyphen rows follow.
      {"002-05",
       {Pass("002-05"), std::string(kMain), std::string(kAnalogy), std::string(kCharacteristic),
        std::string(kHyphen), std::string(kProblem), "A1 %002-05", std::string(kLineEnd)},
       {},
       {"A1 %002-05"},
       "fotablazatvege2"},
      {"002-005",
       {Pass("002-005"), std::string(kMain), std::string(kAnalogy), std::string(kCharacteristic),
        "Problema! Kotojel nulla nullas korlatozottan kozos alosztas.", std::string(kProblem),
        "A1 %002-005", std::string(kLineEnd)},
       {},
       {"A1 %002-005"},
       "fotablazatvege2"},
      // A hyphen last: the scan runs past the end, the restart leaves nothing.
      {"621-",
       {Pass("621-"), std::string(kMain), std::string(kHyphen), std::string(kProcessed), "A1 %621-",
        std::string(kRestart), std::string(kLineEnd)},
       {"A1 %621-"},
       {},
       "Sorelemzes"},
      // Terminators before the end, and the separators the restart strips.
      {"621::3",
       {Pass("621::3"), std::string(kMain), "Kettospont. Vege a fotablazati szamnak",
        std::string(kProcessed), "A1 %621", std::string(kRestart), Pass("3"), std::string(kMain),
        std::string(kProcessed), "A1 %3", std::string(kLineEnd)},
       {"A1 %621", "A1 %3"},
       {},
       "fotablazatvege2"},
      {"621[(439)]",
       {Pass("621[(439)]"), std::string(kMain),
        "Nyito szogletes zarojel. Vege a fotablazati szamnak", std::string(kProcessed), "A1 %621",
        std::string(kRestart), Pass("(439)"), "Ez a sor foldrajzi alosztassal kezdodik.",
        std::string(kProcessed), "A1 %(439)", std::string(kLineEnd)},
       {"A1 %621", "A1 %(439)"},
       {},
       ""},
      {"621.3(439)",
       {Pass("621.3(439)"), std::string(kMain), "Nyito kerek zarojel. Vege a fotablazati szamnak",
        std::string(kProcessed), "A1 %621.3", std::string(kRestart), Pass("(439)"),
        "Ez a sor foldrajzi alosztassal kezdodik.", std::string(kProcessed), "A1 %(439)",
        std::string(kLineEnd)},
       {"A1 %621.3", "A1 %(439)"},
       {},
       ""},
      {"621_5",
       {Pass("621_5"), std::string(kMain), "Alahuzas karakter. Vege a fotablazati szamnak.",
        std::string(kProcessed), "A1 %621", std::string(kRestart), Pass("5"), std::string(kMain),
        std::string(kProcessed), "A1 %5", std::string(kLineEnd)},
       {"A1 %621", "A1 %5"},
       {},
       "fotablazatvege2"},
      {"621\"19\"",
       {Pass("621\"19\""), std::string(kMain), "Idezojel. Vege a fotablazati szamnak.",
        std::string(kProcessed), "A1 %621", std::string(kRestart), Pass("\"19\""),
        "Ez a sor egy ido alosztassal kezdodik.", "Az ido alosztas: \"19\"",
        std::string(kProcessed), "A1 %\"19\"", std::string(kLineEnd)},
       {"A1 %621", "A1 %\"19\""},
       {},
       ""},
      {"621=20",
       {Pass("621=20"), std::string(kMain), "Egyenlosegjel. Vege a fotablazati szamnak",
        std::string(kProcessed), "A1 %621", std::string(kRestart), Pass("=20"),
        "Ez a sor egy nyelvi alosztassal kezdodik.", "A nyelvi alosztas: =20",
        std::string(kProcessed), "A1 %=20", std::string(kLineEnd)},
       {"A1 %621", "A1 %=20"},
       {},
       ""},
  };
  for (const MainNumberCase& c : cases) {
    SCOPED_TRACE("notation \"" + c.notation + "\"");
    AnalysisHarness h;
    const Written w = h.Analyse(c.notation);
    EXPECT_EQ(w.log, c.log);
    EXPECT_EQ(w.ok, c.ok);
    EXPECT_EQ(w.problems, c.problems);
    if (!c.finalLabel.empty()) {
      EXPECT_EQ(h.state.locationLabel, c.finalLabel);
    }
  }
}

}  // namespace
}  // namespace udcsplit

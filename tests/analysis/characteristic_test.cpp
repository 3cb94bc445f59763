// Characteristic auxiliary: "-0" up to the first "(", ":", "=", "/" or "+"; checked against the
// analogy list, so it may go to the problem items.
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

constexpr char kOk[] = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
constexpr char kProblem[] = "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";
constexpr char kRestart[] = "Most ujrakezdjuk a sorelemzest.";
constexpr char kEnd[] = "Elfogyott a sor.";
constexpr char kCharacteristic[] = "Ez a sor egy ismerv alosztassal kezdodik.";
constexpr char kAnalogy[] = "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.";
constexpr char kForm[] = "Ez a sor egy formai alosztassal kezdodik.";
constexpr std::string_view kWriterLabel = "WriteOutLine szubrutin";
constexpr std::string_view kProblemLabel = "Problemakhoz iras szubrutin";

struct Case {
  std::string notation;
  Lines ok;
  Lines problems;
  Lines log;
  std::string_view label = {};  // the location label the line leaves; empty: not checked
};

void ExpectAnalysis(AnalysisHarness& h, const Case& c) {
  SCOPED_TRACE(c.notation);
  const Written w = h.Analyse(c.notation);
  EXPECT_EQ(w.ok, c.ok);
  EXPECT_EQ(w.problems, c.problems);
  EXPECT_EQ(w.log, c.log);
  if (!c.label.empty()) {
    EXPECT_EQ(h.state.locationLabel, c.label);
  }
}

void ExpectEach(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    AnalysisHarness h;
    ExpectAnalysis(h, c);
  }
}

// A characteristic that fills the rest, written to the processed items.
Case Whole(const std::string& aux) {
  return {aux,
          {"A1 %" + aux},
          {},
          {"Az elemzendo sor: " + aux, kCharacteristic, "Az aktualis sor: " + aux,
           "Az ismerv alosztas: " + aux, kOk, "A1 %" + aux, kEnd},
          kWriterLabel};
}

// A characteristic formed by analogy that fills the rest: written to the problem items.
Case WholeProblem(const std::string& aux) {
  return {aux,
          {},
          {"A1 %" + aux},
          {"Az elemzendo sor: " + aux, kCharacteristic, "Az aktualis sor: " + aux, kAnalogy,
           "Az ismerv alosztas: " + aux, kProblem, "A1 %" + aux, kEnd},
          kProblemLabel};
}

TEST(CharacteristicAuxiliary, EndsBeforeItsStopCharacter) {
  ExpectEach({
      {"-05(075)",
       {"A1 %-05", "A1 %(075)"},
       {},
       {"Az elemzendo sor: -05(075)", kCharacteristic, "Az aktualis sor: -05(075)",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kRestart, "Az elemzendo sor: (075)", kForm, kOk,
        "A1 %(075)", kEnd},
       "FormaiVege"},
      Whole("-05"),
      Whole("-057.874"),
      Whole("-0"),
      Whole("-036.9"),
      // A stop character in the last position stays in the record.
      Whole("-05("),
      Whole("-05+"),
      WholeProblem("-034"),
      WholeProblem("-037.2"),
      WholeProblem("-039.6"),
      // The auxiliary after a problem characteristic is analysed as usual.
      {"-036.5(075)",
       {"A1 %(075)"},
       {"A1 %-036.5"},
       {"Az elemzendo sor: -036.5(075)", kCharacteristic, "Az aktualis sor: -036.5(075)", kAnalogy,
        "Az ismerv alosztas: -036.5", kProblem, "A1 %-036.5", kRestart, "Az elemzendo sor: (075)",
        kForm, kOk, "A1 %(075)", kEnd}},
      // A problem characteristic does not make the next one a problem.
      {"-034+-05",
       {"A1 %-05"},
       {"A1 %-034"},
       {"Az elemzendo sor: -034+-05", kCharacteristic, "Az aktualis sor: -034+-05", kAnalogy,
        "Az ismerv alosztas: -034", kProblem, "A1 %-034", kRestart, "Az elemzendo sor: -05",
        kCharacteristic, "Az aktualis sor: -05", "Az ismerv alosztas: -05", kOk, "A1 %-05", kEnd},
       kWriterLabel},
      // With a separator removed in front, the last-position stop is left over and cleaned off.
      {"+-05+",
       {"A1 %-05"},
       {},
       {"Az elemzendo sor: -05+", kCharacteristic, "Az aktualis sor: -05+",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kRestart, kEnd},
       "Sorelemzes"},
      {"-05/07",
       {"A1 %-05"},
       {},
       {"Az elemzendo sor: -05/07", kCharacteristic, "Az aktualis sor: -05/07",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kRestart, "Az elemzendo sor: /07", kEnd}},
      {"-05+-07",
       {"A1 %-05", "A1 %-07"},
       {},
       {"Az elemzendo sor: -05+-07", kCharacteristic, "Az aktualis sor: -05+-07",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kRestart, "Az elemzendo sor: -07",
        kCharacteristic, "Az aktualis sor: -07", "Az ismerv alosztas: -07", kOk, "A1 %-07", kEnd}},
      {"-05:82",
       {"A1 %-05", "A1 %82"},
       {},
       {"Az elemzendo sor: -05:82", kCharacteristic, "Az aktualis sor: -05:82",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kRestart, "Az elemzendo sor: 82",
        "Ez a sor egy fotablazati szammal kezdodik.", kOk, "A1 %82", kEnd}},
      {"-05=20",
       {"A1 %-05", "A1 %=20"},
       {},
       {"Az elemzendo sor: -05=20", kCharacteristic, "Az aktualis sor: -05=20",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kRestart, "Az elemzendo sor: =20",
        "Ez a sor egy nyelvi alosztassal kezdodik.", "A nyelvi alosztas: =20", kOk, "A1 %=20",
        kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

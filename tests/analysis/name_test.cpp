// Name subdivision: from a byte between "A" and "z" up to the first "(", ":", "=" or quotation
// mark; a stop character in the last position stays in the name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/analysis_harness.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::Written;
using Lines = std::vector<std::string>;

constexpr char kOk[] = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
constexpr char kEnd[] = "Elfogyott a sor.";
constexpr char kName[] = "Ez a sor egy nev alosztassal kezdodik.";
constexpr char kForm[] = "Ez a sor egy formai alosztassal kezdodik.";
constexpr std::string_view kWriterLabel = "WriteOutLine szubrutin";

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

// Whole-rest names: the record is the notation after the clean-up, and the line ends.
Case WholeName(std::string notation, const std::string& name) {
  return {std::move(notation),
          {"A1 %" + name},
          {},
          {"Az elemzendo sor: " + name, kName, "A nev alosztas: " + name, kOk, "A1 %" + name, kEnd},
          kWriterLabel};
}

TEST(NameSubdivision, EndsBeforeItsStopCharacter) {
  ExpectEach({
      // The next pass follows the record directly, without a restart line.
      {"Duna(075)",
       {"A1 %Duna", "A1 %(075)"},
       {},
       {"Az elemzendo sor: Duna(075)", kName, "A nev alosztas: Duna", kOk, "A1 %Duna",
        "Az elemzendo sor: (075)", kForm, kOk, "A1 %(075)", kEnd},
       "FormaiVege"},
      {"D(075)",
       {"A1 %D", "A1 %(075)"},
       {},
       {"Az elemzendo sor: D(075)", kName, "A nev alosztas: D", kOk, "A1 %D",
        "Az elemzendo sor: (075)", kForm, kOk, "A1 %(075)", kEnd}},
      WholeName("Duna", "Duna"),
      WholeName("Duna-Tisza", "Duna-Tisza"),
      WholeName("Duna Tisza", "Duna Tisza"),
      // A stop character in the last position stays in the record.
      WholeName("Duna=", "Duna="),
      WholeName("Duna(", "Duna("),
      // The handler measures the rest again, so a removed separator does not change that.
      WholeName(" Duna=", "Duna="),
      // One underscore or bracket is cleaned off; the one left begins the name.
      WholeName("__Duna", "_Duna"),
      WholeName("[[Duna", "[Duna"),
      // The colon is cleaned off before the main-table number.
      {"Duna:82",
       {"A1 %Duna", "A1 %82"},
       {},
       {"Az elemzendo sor: Duna:82", kName, "A nev alosztas: Duna", kOk, "A1 %Duna",
        "Az elemzendo sor: 82", "Ez a sor egy fotablazati szammal kezdodik.", kOk, "A1 %82", kEnd}},
      {"Duna=20",
       {"A1 %Duna", "A1 %=20"},
       {},
       {"Az elemzendo sor: Duna=20", kName, "A nev alosztas: Duna", kOk, "A1 %Duna",
        "Az elemzendo sor: =20", "Ez a sor egy nyelvi alosztassal kezdodik.",
        "A nyelvi alosztas: =20", kOk, "A1 %=20", kEnd}},
      {"Duna\"1945\"",
       {"A1 %Duna", "A1 %\"1945\""},
       {},
       {"Az elemzendo sor: Duna\"1945\"", kName, "A nev alosztas: Duna", kOk, "A1 %Duna",
        "Az elemzendo sor: \"1945\"", "Ez a sor egy ido alosztassal kezdodik.",
        "Az ido alosztas: \"1945\"", kOk, "A1 %\"1945\"", kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

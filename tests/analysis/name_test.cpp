// Name subdivision: from a byte between "A" and "z" up to the first "(", ":", "=" or quotation
// mark; a stop character in the last position stays in the name.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/analysis_cases.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisCase;
using udcsplit::testing::ExpectEach;
using udcsplit::testing::kEnd;
using udcsplit::testing::kForm;
using udcsplit::testing::kName;
using udcsplit::testing::kOk;
using udcsplit::testing::kWriterLabel;

// Whole-rest names: the record is the notation after the clean-up, and the line ends.
AnalysisCase WholeName(std::string notation, const std::string& name) {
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

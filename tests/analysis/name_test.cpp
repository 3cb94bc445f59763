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
using udcsplit::testing::Pass;

// Whole-rest names: the record is the notation after the clean-up, and the line ends.
AnalysisCase WholeName(std::string notation, const std::string& name) {
  return {
      std::move(notation),
      {"A1 %" + name},
      {},
      {Pass(name), kName, std::string(analysis_text::kNameAux) + name, kOk, "A1 %" + name, kEnd},
      kWriterLabel};
}

TEST(NameSubdivision, EndsBeforeItsStopCharacter) {
  ExpectEach({
      // The next pass follows the record directly, without a restart line.
      {"Duna(075)",
       {"A1 %Duna", "A1 %(075)"},
       {},
       {Pass("Duna(075)"), kName, "A nev alosztas: Duna", kOk, "A1 %Duna", Pass("(075)"), kForm,
        kOk, "A1 %(075)", kEnd},
       analysis_text::kFormEndLabel},
      {"D(075)",
       {"A1 %D", "A1 %(075)"},
       {},
       {Pass("D(075)"), kName, "A nev alosztas: D", kOk, "A1 %D", Pass("(075)"), kForm, kOk,
        "A1 %(075)", kEnd}},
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
       {Pass("Duna:82"), kName, "A nev alosztas: Duna", kOk, "A1 %Duna", Pass("82"),
        analysis_text::kMainStart, kOk, "A1 %82", kEnd}},
      {"Duna=20",
       {"A1 %Duna", "A1 %=20"},
       {},
       {Pass("Duna=20"), kName, "A nev alosztas: Duna", kOk, "A1 %Duna", Pass("=20"),
        analysis_text::kLanguageStart, "A nyelvi alosztas: =20", kOk, "A1 %=20", kEnd}},
      {"Duna\"1945\"",
       {"A1 %Duna", "A1 %\"1945\""},
       {},
       {Pass("Duna\"1945\""), kName, "A nev alosztas: Duna", kOk, "A1 %Duna", Pass("\"1945\""),
        analysis_text::kTimeStart, "Az ido alosztas: \"1945\"", kOk, "A1 %\"1945\"", kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

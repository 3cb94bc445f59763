// Characteristic auxiliary: "-0" up to the first "(", ":", "=", "/" or "+"; checked against the
// analogy list, so it may go to the problem items.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/analysis_cases.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisCase;
using udcsplit::testing::ExpectEach;
using udcsplit::testing::kAnalogy;
using udcsplit::testing::kCharacteristic;
using udcsplit::testing::kEnd;
using udcsplit::testing::kForm;
using udcsplit::testing::kOk;
using udcsplit::testing::kProblem;
using udcsplit::testing::kRestart;
using udcsplit::testing::kWriterLabel;
using udcsplit::testing::Pass;

constexpr std::string_view kProblemLabel = output_text::kWriteProblemLabel;

// A characteristic that fills the rest, written to the processed items.
AnalysisCase Whole(const std::string& aux) {
  return {aux,
          {"A1 %" + aux},
          {},
          {Pass(aux), kCharacteristic, std::string(analysis_text::kCharacteristicRest) + aux,
           std::string(analysis_text::kCharacteristicAux) + aux, kOk, "A1 %" + aux, kEnd},
          kWriterLabel};
}

// A characteristic formed by analogy that fills the rest: written to the problem items.
AnalysisCase WholeProblem(const std::string& aux) {
  return {
      aux,
      {},
      {"A1 %" + aux},
      {Pass(aux), kCharacteristic, std::string(analysis_text::kCharacteristicRest) + aux, kAnalogy,
       std::string(analysis_text::kCharacteristicAux) + aux, kProblem, "A1 %" + aux, kEnd},
      kProblemLabel};
}

TEST(CharacteristicAuxiliary, EndsBeforeItsStopCharacter) {
  ExpectEach({
      {"-05(075)",
       {"A1 %-05", "A1 %(075)"},
       {},
       {Pass("-05(075)"), kCharacteristic, "Az aktualis sor: -05(075)", "Az ismerv alosztas: -05",
        kOk, "A1 %-05", kRestart, Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd},
       analysis_text::kFormEndLabel},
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
       {Pass("-036.5(075)"), kCharacteristic, "Az aktualis sor: -036.5(075)", kAnalogy,
        "Az ismerv alosztas: -036.5", kProblem, "A1 %-036.5", kRestart, Pass("(075)"), kForm, kOk,
        "A1 %(075)", kEnd}},
      // A problem characteristic does not make the next one a problem.
      {"-034+-05",
       {"A1 %-05"},
       {"A1 %-034"},
       {Pass("-034+-05"), kCharacteristic, "Az aktualis sor: -034+-05", kAnalogy,
        "Az ismerv alosztas: -034", kProblem, "A1 %-034", kRestart, Pass("-05"), kCharacteristic,
        "Az aktualis sor: -05", "Az ismerv alosztas: -05", kOk, "A1 %-05", kEnd},
       kWriterLabel},
      // With a separator removed in front, the last-position stop is left over and cleaned off.
      {"+-05+",
       {"A1 %-05"},
       {},
       {Pass("-05+"), kCharacteristic, "Az aktualis sor: -05+", "Az ismerv alosztas: -05", kOk,
        "A1 %-05", kRestart, kEnd},
       analysis_text::kPassLabel},
      {"-05/07",
       {"A1 %-05"},
       {},
       {Pass("-05/07"), kCharacteristic, "Az aktualis sor: -05/07", "Az ismerv alosztas: -05", kOk,
        "A1 %-05", kRestart, Pass("/07"), kEnd}},
      {"-05+-07",
       {"A1 %-05", "A1 %-07"},
       {},
       {Pass("-05+-07"), kCharacteristic, "Az aktualis sor: -05+-07", "Az ismerv alosztas: -05",
        kOk, "A1 %-05", kRestart, Pass("-07"), kCharacteristic, "Az aktualis sor: -07",
        "Az ismerv alosztas: -07", kOk, "A1 %-07", kEnd}},
      {"-05:82",
       {"A1 %-05", "A1 %82"},
       {},
       {Pass("-05:82"), kCharacteristic, "Az aktualis sor: -05:82", "Az ismerv alosztas: -05", kOk,
        "A1 %-05", kRestart, Pass("82"), analysis_text::kMainStart, kOk, "A1 %82", kEnd}},
      {"-05=20",
       {"A1 %-05", "A1 %=20"},
       {},
       {Pass("-05=20"), kCharacteristic, "Az aktualis sor: -05=20", "Az ismerv alosztas: -05", kOk,
        "A1 %-05", kRestart, Pass("=20"), analysis_text::kLanguageStart, "A nyelvi alosztas: =20",
        kOk, "A1 %=20", kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

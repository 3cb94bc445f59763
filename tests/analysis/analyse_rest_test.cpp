// Tests of the analysis loop: the clean-up of the front of `rest`, the "Az elemzendo sor: " line,
// the choice of the handler and the end of the line.
#include "analysis/analyse_rest.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/analysis_cases.h"
#include "support/analysis_harness.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisHarness;
using udcsplit::testing::kEnd;
using udcsplit::testing::kOk;
using udcsplit::testing::Lines;
using udcsplit::testing::Pass;
using udcsplit::testing::Written;

// The log of a pass that ends the line because no handler takes `rest`.
Lines Unhandled(std::string_view rest) { return {Pass(rest), kEnd}; }

// The log of a main-table number that takes the whole cleaned rest.
Lines WholeMainNumber(std::string_view number) {
  return {Pass(number), analysis_text::kMainStart, kOk, "A1 %" + std::string(number), kEnd};
}

// The log of a name subdivision that takes the whole cleaned rest.
Lines WholeName(std::string_view name) {
  return {Pass(name),
          analysis_text::kNameStart,
          std::string(analysis_text::kNameAux) + std::string(name),
          kOk,
          "A1 %" + std::string(name),
          kEnd};
}

Lines WholePlace(std::string_view place) {
  return {Pass(place), analysis_text::kPlaceStart, kOk, "A1 %" + std::string(place), kEnd};
}

struct NotationCase {
  std::string notation;
  Lines log;
};

TEST(AnalyseRest, CleansTheFrontAndDispatchesOnTheLeadingCharacters) {
  const std::vector<NotationCase> cases = {
      {"", {kEnd}},
      // Up to four separators go, each test once and in its order.
      {" ", {kEnd}},
      {"  621", WholeMainNumber("621")},
      {"   621", Unhandled(" 621")},
      {"+:621", WholeMainNumber("621")},
      {":+621", Unhandled("+621")},
      {"_[621", WholeMainNumber("621")},
      {"[[621", WholeName("[621")},
      {" _+[621", WholeMainNumber("621")},
      {" _+[]621", WholeName("]621")},
      {"_ 621", WholeMainNumber("621")},
      {"+_621", WholeName("_621")},
      {"]621", WholeMainNumber("621")},
      {"::621", Unhandled(":621")},
      {"+", {kEnd}},
      {" :", {kEnd}},
      // The parenthesis rows.
      {"(1)", WholePlace("(1)")},
      {"(:5)", WholePlace("(:5)")},
      {"(\xe9)", WholePlace("(\xe9)")},
      {"(075)", {Pass("(075)"), analysis_text::kFormStart, kOk, "A1 %(075)", kEnd}},
      {"(=30)",
       {Pass("(=30)"), analysis_text::kEthnicStart, "A nepi alosztas: (=30)", kOk, "A1 %(=30)",
        kEnd}},
      {"(-5)", Unhandled("(-5)")},
      {"(/5)", Unhandled("(/5)")},
      {"(", Unhandled("(")},
      // Hyphen, point and the other signs.
      {"-05",
       {Pass("-05"), analysis_text::kCharacteristicStart, "Az aktualis sor: -05",
        "Az ismerv alosztas: -05", kOk, "A1 %-05", kEnd}},
      {"-1", Unhandled("-1")},
      {"-", Unhandled("-")},
      {".00",
       {Pass(".00"), analysis_text::kPointOfViewStart, "A szempont szerinti alosztas: .00", kOk,
        "A1 %.00", kEnd}},
      {".0", Unhandled(".0")},
      {".01", Unhandled(".01")},
      {"=20",
       {Pass("=20"), analysis_text::kLanguageStart, "A nyelvi alosztas: =20", kOk, "A1 %=20",
        kEnd}},
      {"\"1945\"",
       {Pass("\"1945\""), analysis_text::kTimeStart, "Az ido alosztas: \"1945\"", kOk,
        "A1 %\"1945\"", kEnd}},
      // The letter range runs from byte 65 to byte 122.
      {"A", WholeName("A")},
      {"z", WholeName("z")},
      {"@", Unhandled("@")},
      {"{", Unhandled("{")},
      {"\xe9t", Unhandled("\xe9t")},
      {"\x80", Unhandled("\x80")},
      // The rest after a component starts a new pass.
      {"621.3(075)",
       {Pass("621.3(075)"), analysis_text::kMainStart,
        "Nyito kerek zarojel. Vege a fotablazati szamnak", kOk, "A1 %621.3",
        analysis_text::kRestart, Pass("(075)"), analysis_text::kFormStart, kOk, "A1 %(075)", kEnd}},
      // The place handler removes exactly its auxiliary, whatever the clean-up took off first.
      {"+(4)", {Pass("(4)"), analysis_text::kPlaceStart, kOk, "A1 %(4)", kEnd}},
  };
  for (const NotationCase& c : cases) {
    SCOPED_TRACE("notation \"" + c.notation + "\"");
    AnalysisHarness h;
    const Written w = h.Analyse(c.notation);
    EXPECT_EQ(w.log, c.log);
  }
}

struct PassCase {
  std::string rest;
  std::string restAfter;
  int64_t restLength;
  bool problemFlag;
};

TEST(AnalysisPass, MeasuresBeforeTheCleanUpAndClearsTheProblemFlag) {
  const std::vector<PassCase> cases = {
      // Nothing to analyse: neither the flag nor the length is touched.
      {"", "", 99, true},
      // The length is taken before the clean-up removes up to four characters.
      {" ", "", 1, false},
      {"   -1", " -1", 5, false},
      {"-1", "-1", 2, false},
      {" _+[-1", "-1", 6, false},
      {"(439)", "", 5, false},
  };
  for (const PassCase& c : cases) {
    SCOPED_TRACE("rest \"" + c.rest + "\"");
    AnalysisHarness h;
    h.state.rest = c.rest;
    h.state.restLength = 99;
    h.state.problemFlag = true;
    h.state.locationLabel = analysis_text::kNameLabel;
    h.Run([](LineState& s) { AnalysisPass(s); });
    EXPECT_EQ(h.state.rest, c.restAfter);
    EXPECT_EQ(h.state.restLength, c.restLength);
    EXPECT_EQ(h.state.problemFlag, c.problemFlag);
  }
}

TEST(AnalysisPass, NamesItselfAtTheStartOfEveryPass) {
  for (std::string_view rest : {"", " ", "-1", "\xe9"}) {
    SCOPED_TRACE("rest \"" + std::string(rest) + "\"");
    AnalysisHarness h;
    h.state.rest = rest;
    h.state.locationLabel = analysis_text::kNameLabel;
    h.Run([](LineState& s) { AnalysisPass(s); });
    EXPECT_EQ(h.state.locationLabel, analysis_text::kPassLabel);
  }
}

struct DispatchCase {
  std::string rest;
  Handler handler;
};

TEST(Dispatch, ChoosesTheFirstRowThatHolds) {
  const std::vector<DispatchCase> cases = {
      {"0", &ScanMainNumber},
      {"9", &ScanMainNumber},
      {"5(", &ScanMainNumber},
      {"A", &AnalyseName},
      {"Z", &AnalyseName},
      {"a", &AnalyseName},
      {"z", &AnalyseName},
      {"[", &AnalyseName},
      {"\\", &AnalyseName},
      {"]", &AnalyseName},
      {"^", &AnalyseName},
      {"_", &AnalyseName},
      {"`", &AnalyseName},
      {"(0", &AnalyseForm},
      {"(0:", &AnalyseForm},
      {"(=", &AnalyseEthnic},
      {"(=3", &AnalyseEthnic},
      {"(1", &AnalysePlace},
      {"(9)", &AnalysePlace},
      {"(:", &AnalysePlace},
      {"(A", &AnalysePlace},
      {"(\xe9", &AnalysePlace},
      {"(\x80", &AnalysePlace},
      {"-0", &AnalyseCharacteristic},
      {"-05", &AnalyseCharacteristic},
      {"=", &AnalyseLanguage},
      {"==", &AnalyseLanguage},
      {"=2", &AnalyseLanguage},
      {".00", &AnalysePointOfView},
      {".000.", &AnalysePointOfView},
      {"\"", &AnalyseTime},
      {"\"19", &AnalyseTime},
      // No row holds.
      {"", nullptr},
      {"(", nullptr},
      {"((", nullptr},
      {"()", nullptr},
      {"(-", nullptr},
      {"(/", nullptr},
      {"( ", nullptr},
      {"-", nullptr},
      {"-1", nullptr},
      {"--0", nullptr},
      {".", nullptr},
      {".0", nullptr},
      {".01", nullptr},
      {". 00", nullptr},
      {"@", nullptr},
      {"{", nullptr},
      {"/", nullptr},
      {":", nullptr},
      {")", nullptr},
      {"'", nullptr},
      {"+", nullptr},
      {" ", nullptr},
      {"\xe9", nullptr},
      {"\x80", nullptr},
      {"\xff", nullptr},
  };
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE("rest \"" + c.rest + "\"");
    EXPECT_EQ(Dispatch(c.rest).handler, c.handler);
  }
}

}  // namespace
}  // namespace udcsplit

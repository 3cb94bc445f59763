// Point-of-view auxiliary: ".00" up to the first "(", ":", "=", "/" or "+"; ".000." and a digit
// make it an analogy, of which only the main-table number is written.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/analysis_cases.h"

namespace udcsplit {
namespace {

using udcsplit::testing::AnalysisCase;
using udcsplit::testing::ExpectEach;
using udcsplit::testing::kEnd;
using udcsplit::testing::kForm;
using udcsplit::testing::kOk;
using udcsplit::testing::kPointOfView;
using udcsplit::testing::kRestart;
using udcsplit::testing::Pass;

constexpr std::string_view kAnalogy = analysis_text::kAnalogy;
constexpr std::string_view kBackLabel = analysis_text::kPointOfViewBackLabel;

// A point of view that fills the rest: written whole, and the line ends in the handler.
AnalysisCase Whole(const std::string& aux) {
  return {aux,
          {"A1 %" + aux},
          {},
          {Pass(aux), kPointOfView, std::string(analysis_text::kPointOfViewAux) + aux, kOk,
           "A1 %" + aux, kEnd},
          kBackLabel};
}

// An analogy that fills the rest: only its main-table number is written.
AnalysisCase WholeAnalogy(const std::string& aux, const std::string& number) {
  return {aux,
          {"A1 %" + number},
          {},
          {Pass(aux), kPointOfView, kAnalogy, kOk, "A1 %" + number, kEnd},
          kBackLabel};
}

TEST(PointOfViewAuxiliary, EndsBeforeItsStopCharacter) {
  ExpectEach({
      {".00.5(075)",
       {"A1 %.00.5", "A1 %(075)"},
       {},
       {Pass(".00.5(075)"), kPointOfView, "A szempont szerinti alosztas: .00.5", kOk, "A1 %.00.5",
        kRestart, Pass("(075)"), kForm, kOk, "A1 %(075)", kEnd},
       analysis_text::kFormEndLabel},
      Whole(".00"),
      Whole(".004"),
      // Not analogies: too short, no digit after ".000.", or a fourth zero.
      Whole(".000."),
      Whole(".000.x"),
      Whole(".0000.5"),
      // The analogy bounds are inclusive.
      WholeAnalogy(".000.0", "0"),
      WholeAnalogy(".000.9", "9"),
      // A stop character in the last position is not written with the auxiliary.
      {".00(",
       {"A1 %.00"},
       {},
       {Pass(".00("), kPointOfView, "A szempont szerinti alosztas: .00", kOk, "A1 %.00", kRestart,
        Pass("("), kEnd},
       analysis_text::kPassLabel},
      {".00+",
       {"A1 %.00"},
       {},
       {Pass(".00+"), kPointOfView, "A szempont szerinti alosztas: .00", kOk, "A1 %.00", kRestart,
        kEnd},
       analysis_text::kPassLabel},
      {".00/5",
       {"A1 %.00"},
       {},
       {Pass(".00/5"), kPointOfView, "A szempont szerinti alosztas: .00", kOk, "A1 %.00", kRestart,
        Pass("/5"), kEnd}},
      {".00.5:82",
       {"A1 %.00.5", "A1 %82"},
       {},
       {Pass(".00.5:82"), kPointOfView, "A szempont szerinti alosztas: .00.5", kOk, "A1 %.00.5",
        kRestart, Pass("82"), analysis_text::kMainStart, kOk, "A1 %82", kEnd}},
      // A separator removed in front: written once, then the restart line on an empty rest.
      {" .004",
       {"A1 %.004"},
       {},
       {Pass(".004"), kPointOfView, "A szempont szerinti alosztas: .004", kOk, "A1 %.004", kRestart,
        kEnd},
       analysis_text::kPassLabel},
  });
}

TEST(PointOfViewAuxiliary, AnalogyWritesTheNumberOfTheAuxiliaryOnly) {
  ExpectEach({
      {".000.52(075)",
       {"A1 %52", "A1 %(075)"},
       {},
       {Pass(".000.52(075)"), kPointOfView, kAnalogy, kOk, "A1 %52", kRestart, Pass("(075)"), kForm,
        kOk, "A1 %(075)", kEnd}},
      WholeAnalogy(".000.5", "5"),
      {".000.5=20",
       {"A1 %5", "A1 %=20"},
       {},
       {Pass(".000.5=20"), kPointOfView, kAnalogy, kOk, "A1 %5", kRestart, Pass("=20"),
        analysis_text::kLanguageStart, "A nyelvi alosztas: =20", kOk, "A1 %=20", kEnd}},
      {".000.52+(439)",
       {"A1 %52", "A1 %(439)"},
       {},
       {Pass(".000.52+(439)"), kPointOfView, kAnalogy, kOk, "A1 %52", kRestart, Pass("(439)"),
        analysis_text::kPlaceStart, kOk, "A1 %(439)", kEnd}},
      {" .000.52",
       {"A1 %52"},
       {},
       {Pass(".000.52"), kPointOfView, kAnalogy, kOk, "A1 %52", kRestart, kEnd}},
  });
}

}  // namespace
}  // namespace udcsplit

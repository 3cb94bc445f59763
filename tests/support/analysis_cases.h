// Tables of expected analyses for the handler tests: a case a notation, checked against what the
// analysis of that notation writes, and the log lines and labels that several of them expect.
#ifndef UDCSPLIT_TESTS_SUPPORT_ANALYSIS_CASES_H_
#define UDCSPLIT_TESTS_SUPPORT_ANALYSIS_CASES_H_

#include <string>
#include <string_view>
#include <vector>

#include "support/analysis_harness.h"

namespace udcsplit::testing {

using Lines = std::vector<std::string>;

// What the analysis of one notation must write, as lines without their CR LF.
struct AnalysisCase {
  std::string notation;
  Lines ok;
  Lines problems;
  Lines log;
  std::string_view label = {};  // the location label the line leaves; empty: not checked
};

// Analyses `c.notation` on `h` and checks the three files and the label against `c`.
void ExpectAnalysis(AnalysisHarness& h, const AnalysisCase& c);

// Checks every case on a harness of its own.
void ExpectEach(const std::vector<AnalysisCase>& cases);

// The log line that opens the analysis pass of `rest`.
std::string Pass(std::string_view rest);

// The writers' lines, the restart and the line end.
inline constexpr char kOk[] = "FELDOLGOZVA! A feldolgozott tetelekhez irni: ";
inline constexpr char kProblem[] = "PROBLEMATIKUS! A tovabbi feldolgozast igenylo telekhez irni: ";
inline constexpr char kRestart[] = "Most ujrakezdjuk a sorelemzest.";
inline constexpr char kEnd[] = "Elfogyott a sor.";

// The sentence each handler starts with.
inline constexpr char kMain[] = "Ez a sor egy fotablazati szammal kezdodik.";
inline constexpr char kName[] = "Ez a sor egy nev alosztassal kezdodik.";
inline constexpr char kForm[] = "Ez a sor egy formai alosztassal kezdodik.";
inline constexpr char kEthnic[] = "Ez a sor nepi alosztassal kezdodik.";
inline constexpr char kPlace[] = "Ez a sor foldrajzi alosztassal kezdodik.";
inline constexpr char kCharacteristic[] = "Ez a sor egy ismerv alosztassal kezdodik.";
inline constexpr char kLanguage[] = "Ez a sor egy nyelvi alosztassal kezdodik.";
inline constexpr char kPointOfView[] = "Ez a sor egy szempont szerinti alosztassal kezdodik.";
inline constexpr char kTime[] = "Ez a sor egy ido alosztassal kezdodik.";

// A main-table number that ends at "(", and a number or characteristic formed by analogy.
inline constexpr char kMainEndsAtParenthesis[] = "Nyito kerek zarojel. Vege a fotablazati szamnak";
inline constexpr char kAnalogy[] =
    "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.";

// Location labels that a line leaves.
inline constexpr std::string_view kWriterLabel = "WriteOutLine szubrutin";
inline constexpr std::string_view kFormEndLabel = "FormaiVege";

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_ANALYSIS_CASES_H_

// Tables of expected analyses for the handler tests: a case a notation, checked against what the
// analysis of that notation writes, and the log lines and labels that several of them expect.
#ifndef UDCSPLIT_TESTS_SUPPORT_ANALYSIS_CASES_H_
#define UDCSPLIT_TESTS_SUPPORT_ANALYSIS_CASES_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/analogy_check.h"
#include "analysis/analysis_text.h"
#include "output/record_writers.h"
#include "support/analysis_harness.h"

namespace udcsplit::testing {

// One expected line: a literal, a string built for the case, or one of the program's own texts.
struct Line : std::string {
  Line(const char* text) : std::string(text) {}             // NOLINT(google-explicit-constructor)
  Line(std::string text) : std::string(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  Line(std::string_view text) : std::string(text) {}        // NOLINT(google-explicit-constructor)
};
using Lines = std::vector<Line>;

// A line prints as the string it is when a test fails.
inline void PrintTo(const Line& line, std::ostream* out) {
  *out << ::testing::PrintToString(static_cast<const std::string&>(line));
}

// What was written, against what a case expects.
inline bool operator==(const std::vector<std::string>& written, const Lines& expected) {
  return std::equal(written.begin(), written.end(), expected.begin(), expected.end());
}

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
inline constexpr std::string_view kOk = output_text::kProcessed;
inline constexpr std::string_view kProblem = output_text::kProblem;
inline constexpr std::string_view kRestart = analysis_text::kRestart;
inline constexpr std::string_view kEnd = analysis_text::kLineEnd;

// The sentence each handler starts with.
inline constexpr std::string_view kMain = analysis_text::kMainStart;
inline constexpr std::string_view kName = analysis_text::kNameStart;
inline constexpr std::string_view kForm = analysis_text::kFormStart;
inline constexpr std::string_view kEthnic = analysis_text::kEthnicStart;
inline constexpr std::string_view kPlace = analysis_text::kPlaceStart;
inline constexpr std::string_view kCharacteristic = analysis_text::kCharacteristicStart;
inline constexpr std::string_view kLanguage = analysis_text::kLanguageStart;
inline constexpr std::string_view kPointOfView = analysis_text::kPointOfViewStart;
inline constexpr std::string_view kTime = analysis_text::kTimeStart;

// A main-table number that ends at "(", and a number or characteristic formed by analogy.
inline constexpr std::string_view kMainEndsAtParenthesis =
    "Nyito kerek zarojel. Vege a fotablazati szamnak";
inline constexpr std::string_view kAnalogy =
    "Problema! Analogias jelzetkepzes. Kulon alprogram dolgozza fel.";

// Location labels that a line leaves.
inline constexpr std::string_view kWriterLabel = output_text::kWriteOutLineLabel;
inline constexpr std::string_view kFormEndLabel = analysis_text::kFormEndLabel;

}  // namespace udcsplit::testing

#endif  // UDCSPLIT_TESTS_SUPPORT_ANALYSIS_CASES_H_

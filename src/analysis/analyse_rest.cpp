// The analysis loop: clean-up of the front of `rest`, and the one dispatch table.
#include "analysis/analyse_rest.h"

#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {
namespace {

using namespace analysis_text;

// The four clean-up tests, each made once on what the one before left; the characters they
// match go in one cut.
void CleanFront(Text& rest) {
  size_t n = 0;
  const auto at = [&]() { return n < rest.size() ? rest[n] : '\0'; };
  if (at() == ' ') ++n;
  if (at() == '_') ++n;
  if (at() == '+') ++n;
  if (at() == '[' || at() == ']' || at() == ' ' || at() == ':') ++n;
  rest.DropFront(n);
}

unsigned char First(std::string_view rest) { return static_cast<unsigned char>(rest[0]); }

bool IsMainNumber(std::string_view rest) { return First(rest) >= '0' && First(rest) <= '9'; }
// "A" to "z": the letters, and "[", "\", "]", "^", "_" and the grave accent with them.
bool IsName(std::string_view rest) { return First(rest) >= 'A' && First(rest) <= 'z'; }
bool IsForm(std::string_view rest) { return StartsWith(rest, "(0"); }
bool IsEthnic(std::string_view rest) { return StartsWith(rest, "(="); }
// A second character exists and is "0" or above.
bool IsPlace(std::string_view rest) {
  return rest.size() >= 2 && rest[0] == '(' && static_cast<unsigned char>(rest[1]) >= '0';
}
bool IsCharacteristic(std::string_view rest) { return StartsWith(rest, "-0"); }
bool IsLanguage(std::string_view rest) { return rest[0] == '='; }
bool IsPointOfView(std::string_view rest) { return StartsWith(rest, ".00"); }
bool IsTime(std::string_view rest) { return rest[0] == '"'; }

// The handlers with the kind of component each cuts: the only map from one to the other.
constexpr Choice kMain{ScanMainNumber, ComponentKind::kMain};
constexpr Choice kName{AnalyseName, ComponentKind::kName};
constexpr Choice kForm{AnalyseForm, ComponentKind::kForm};
constexpr Choice kEthnic{AnalyseEthnic, ComponentKind::kEthnic};
constexpr Choice kPlace{AnalysePlace, ComponentKind::kPlace};
constexpr Choice kCharacteristic{AnalyseCharacteristic, ComponentKind::kCharacteristic};
constexpr Choice kLanguage{AnalyseLanguage, ComponentKind::kLanguage};
constexpr Choice kPointOfView{AnalysePointOfView, ComponentKind::kPointOfView};
constexpr Choice kTime{AnalyseTime, ComponentKind::kTime};
constexpr Choice kNoRow{};

}  // namespace

// The rows of the dispatch, in the order they are tried, grouped by the first character they can
// hold for: the first row that holds chooses, and within "(" the order settles the overlaps ("(0"
// and "(=" before the broader place row).
Choice Dispatch(std::string_view rest) {
  if (rest.empty()) return kNoRow;
  if (IsMainNumber(rest)) return kMain;
  if (IsName(rest)) return kName;
  switch (rest[0]) {
    case '(':
      if (IsForm(rest)) return kForm;
      if (IsEthnic(rest)) return kEthnic;
      if (IsPlace(rest)) return kPlace;
      return kNoRow;
    case '-':
      return IsCharacteristic(rest) ? kCharacteristic : kNoRow;
    case '=':
      return IsLanguage(rest) ? kLanguage : kNoRow;
    case '.':
      return IsPointOfView(rest) ? kPointOfView : kNoRow;
    case '"':
      return IsTime(rest) ? kTime : kNoRow;
    default:
      return kNoRow;
  }
}

Next AnalysisPass(LineState& s) {
  s.locationLabel = kPassLabel;
  if (s.rest.empty()) return Next::kEndOfLine;
  s.problemFlag = false;
  // Measured before the clean-up: the handlers that do not measure again see a length up to
  // four greater than the `rest` they receive.
  s.restLength = Length(s.rest);
  CleanFront(s.rest);
  if (s.rest.empty()) return Next::kEndOfLine;
  LogLine(s.out, kRestToAnalyse, s.rest);
  const Choice choice = Dispatch(s.rest);
  if (choice.handler == nullptr) return Next::kEndOfLine;
  s.componentKind = choice.kind;
  return choice.handler(s);
}

void AnalyseRest(LineState& s) {
  while (AnalysisPass(s) == Next::kAnalyseAgain) {
  }
  LogLine(s.out, kLineEnd);
}

Next RestartOrEndLine(LineState& s) {
  if (s.rest.empty()) return Next::kEndOfLine;
  LogLine(s.out, kRestart);
  return Next::kAnalyseAgain;
}

}  // namespace udcsplit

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

// What the chosen handler cuts, for the record tap; out of line, so that the pass that calls it
// only when there is a tap stays as small as without it.
[[gnu::noinline]] ComponentKind KindOf(Handler handler) {
  if (handler == ScanMainNumber) return ComponentKind::kMain;
  if (handler == AnalyseName) return ComponentKind::kName;
  if (handler == AnalyseForm) return ComponentKind::kForm;
  if (handler == AnalyseEthnic) return ComponentKind::kEthnic;
  if (handler == AnalysePlace) return ComponentKind::kPlace;
  if (handler == AnalyseCharacteristic) return ComponentKind::kCharacteristic;
  if (handler == AnalyseLanguage) return ComponentKind::kLanguage;
  if (handler == AnalysePointOfView) return ComponentKind::kPointOfView;
  return ComponentKind::kTime;
}

}  // namespace

// The rows of the dispatch, in the order they are tried, grouped by the first character they can
// hold for: the first row that holds chooses, and within "(" the order settles the overlaps ("(0"
// and "(=" before the broader place row).
Handler Dispatch(std::string_view rest) {
  if (rest.empty()) return nullptr;
  if (IsMainNumber(rest)) return ScanMainNumber;
  if (IsName(rest)) return AnalyseName;
  switch (rest[0]) {
    case '(':
      if (IsForm(rest)) return AnalyseForm;
      if (IsEthnic(rest)) return AnalyseEthnic;
      if (IsPlace(rest)) return AnalysePlace;
      return nullptr;
    case '-':
      return IsCharacteristic(rest) ? AnalyseCharacteristic : nullptr;
    case '=':
      return IsLanguage(rest) ? AnalyseLanguage : nullptr;
    case '.':
      return IsPointOfView(rest) ? AnalysePointOfView : nullptr;
    case '"':
      return IsTime(rest) ? AnalyseTime : nullptr;
    default:
      return nullptr;
  }
}

Next AnalysisPass(RunState& s) {
  s.locationLabel = kPassLabel;
  if (s.rest.empty()) return Next::kEndOfLine;
  s.problemFlag = false;
  // Measured before the clean-up: the handlers that do not measure again see a length up to
  // four greater than the `rest` they receive.
  s.restLength = Length(s.rest);
  CleanFront(s.rest);
  if (s.rest.empty()) return Next::kEndOfLine;
  LogLine(s, kRestToAnalyse, s.rest);
  const Handler handler = Dispatch(s.rest);
  if (handler == nullptr) return Next::kEndOfLine;
  if (s.recordTap != nullptr) [[unlikely]] {
    s.componentKind = KindOf(handler);
  }
  return handler(s);
}

void AnalyseRest(RunState& s) {
  while (AnalysisPass(s) == Next::kAnalyseAgain) {
  }
  LogLine(s, kLineEnd);
}

Next RestartOrEndLine(RunState& s) {
  if (s.rest.empty()) return Next::kEndOfLine;
  LogLine(s, kRestart);
  return Next::kAnalyseAgain;
}

}  // namespace udcsplit

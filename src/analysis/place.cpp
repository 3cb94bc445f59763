// The place handler: a parenthesised place auxiliary, plain or in one of three compound forms.
//
// Inside the parentheses, the first "+" joins two places, else the first "=" adds an ethnic
// part, else the first "-" adds a subdivision within the place. The signs rank in that fixed
// order over the whole auxiliary, so a "+" anywhere wins over an earlier "=" or "-".
#include "analysis/analysis_text.h"
#include "analysis/scan.h"
#include "output/log.h"

namespace udcsplit {
namespace {

using namespace analysis_text;

// Where the first "+", "=" and "-" of `placeAux` stand (0 for none). One scan, polling at
// every step, finds all three; a "+" ends it, since nothing after it matters then.
struct Signs {
  int64_t plus = 0;
  int64_t equals = 0;
  int64_t hyphen = 0;
};

Signs FindSigns(RunState& s) {
  const std::string_view aux = s.placeAux;
  Signs signs;
  const ScanPoll poll(s);
  for (int64_t auxPos = 1; auxPos <= s.placeAuxLength; ++auxPos) {
    poll();
    const char c = aux[static_cast<size_t>(auxPos - 1)];
    if (c == '+') {
      signs.plus = auxPos;
      break;
    }
    if (c == '=' && signs.equals == 0) signs.equals = auxPos;
    if (c == '-' && signs.hyphen == 0) signs.hyphen = auxPos;
  }
  return signs;
}

SlackView BeforeSign(const RunState& s) { return Left(s.placeAux, s.auxPos - 1); }
SlackView AfterSign(const RunState& s) { return Right(s.placeAux, s.placeAuxLength - s.auxPos); }

void WritePlusForm(RunState& s) {
  Join(s.firstPlace, BeforeSign(s), ")");
  Join(s.secondPlace, "(", AfterSign(s));
  LogLine(s, kPlacePlus);
  LogLine(s, kPlaceFirst, s.firstPlace);
  LogLine(s, kPlaceSecond, s.secondPlace);
  WriteComponent(s, s.firstPlace);
  WriteComponent(s, s.secondPlace);
}

void WriteEqualsForm(RunState& s) {
  Join(s.firstPlace, BeforeSign(s), ")");
  Join(s.secondPlace, "(=", AfterSign(s));
  LogLine(s, kPlaceEquals);
  LogLine(s, kPlaceElement, s.firstPlace);
  LogLine(s, kEthnicAux, s.secondPlace);
  WriteComponent(s, s.firstPlace);
  WriteComponent(s, s.secondPlace);
}

void WriteHyphenForm(RunState& s) {
  Join(s.placeBase, BeforeSign(s), ")");
  LogLine(s, kPlaceHyphen);
  LogLine(s, kPlaceBase, s.placeBase);
  WriteComponent(s, s.placeBase);
  Join(s.withinPlace, "(1-", AfterSign(s));
  LogLine(s, kPlaceWithin, s.withinPlace);
  WriteComponent(s, s.withinPlace);
}

// The signs are looked for in a fixed order: "+" first, then "=", then "-". `auxPos` ends where
// the sign that decides stands, or one past the auxiliary.
void WritePlace(RunState& s) {
  s.locationLabel = kPlacePlusLabel;
  const Signs signs = FindSigns(s);
  s.auxPos = s.placeAuxLength + 1;
  if (signs.plus != 0) {
    s.auxPos = signs.plus;
    return WritePlusForm(s);
  }
  s.locationLabel = kPlaceEqualsLabel;
  if (signs.equals != 0) {
    s.auxPos = signs.equals;
    return WriteEqualsForm(s);
  }
  s.locationLabel = kPlaceHyphenLabel;
  if (signs.hyphen != 0) {
    s.auxPos = signs.hyphen;
    return WriteHyphenForm(s);
  }
  WriteComponent(s, s.placeAux);
}

}  // namespace

Next AnalysePlace(RunState& s) {
  s.locationLabel = kPlaceLabel;
  LogLine(s, kPlaceStart);
  CutAtClosingParenthesis(s, s.placeAux);
  s.placeAuxLength = Length(s.placeAux);
  WritePlace(s);
  // Exactly the auxiliary goes: a cut by the length measured before the clean-up of this pass
  // would keep its last characters and lose or invent the components after it.
  CutFront(s, s.placeAuxLength);
  return s.rest.empty() ? Next::kEndOfLine : Next::kAnalyseAgain;
}

}  // namespace udcsplit

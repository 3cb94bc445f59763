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

// Where the first "+", "=" and "-" of the `length` bytes of `placeAux` stand (0 for none). One
// scan, polling at every step, finds all three; a "+" ends it, since nothing after it matters then.
struct Signs {
  int64_t plus = 0;
  int64_t equals = 0;
  int64_t hyphen = 0;
};

Signs FindSigns(LineState& s, int64_t length) {
  const std::string_view aux = s.placeAux;
  Signs signs;
  const ScanPoll poll(s);
  for (int64_t at = 1; at <= length; ++at) {
    poll();
    const char c = aux[static_cast<size_t>(at - 1)];
    if (c == '+') {
      signs.plus = at;
      break;
    }
    if (c == '=' && signs.equals == 0) signs.equals = at;
    if (c == '-' && signs.hyphen == 0) signs.hyphen = at;
  }
  return signs;
}

// The parts of `placeAux` before and after the sign at 1-based `at`.
SlackView BeforeSign(const LineState& s, int64_t at) { return Left(s.placeAux, at - 1); }
SlackView AfterSign(const LineState& s, int64_t at) {
  return Right(s.placeAux, Length(s.placeAux) - at);
}

// How a compound of two places is written: the second opens with `secondOpening`, and the
// lines that name the form and its two parts.
struct TwoPlaceForm {
  std::string_view secondOpening;
  std::string_view formLine;
  std::string_view firstLabel;
  std::string_view secondLabel;
};

constexpr TwoPlaceForm kPlusForm = {"(", kPlacePlus, kPlaceFirst, kPlaceSecond};
constexpr TwoPlaceForm kEqualsForm = {"(=", kPlaceEquals, kPlaceElement, kEthnicAux};

// The two places around the sign at `at`, the first closed, the second opened as `form` says.
void WriteTwoPlaces(LineState& s, int64_t at, const TwoPlaceForm& form) {
  Join(s.firstPlace, BeforeSign(s, at), ")");
  Join(s.secondPlace, form.secondOpening, AfterSign(s, at));
  LogLine(s.out, form.formLine);
  LogLine(s.out, form.firstLabel, s.firstPlace);
  LogLine(s.out, form.secondLabel, s.secondPlace);
  WriteComponent(s, s.firstPlace);
  WriteComponent(s, s.secondPlace);
}

void WriteHyphenForm(LineState& s, int64_t at) {
  Join(s.placeBase, BeforeSign(s, at), ")");
  LogLine(s.out, kPlaceHyphen);
  LogLine(s.out, kPlaceBase, s.placeBase);
  WriteComponent(s, s.placeBase);
  Join(s.withinPlace, "(1-", AfterSign(s, at));
  LogLine(s.out, kPlaceWithin, s.withinPlace);
  WriteComponent(s, s.withinPlace);
}

// The signs are looked for in a fixed order: "+" first, then "=", then "-".
void WritePlace(LineState& s, int64_t length) {
  s.locationLabel = kPlacePlusLabel;
  const Signs signs = FindSigns(s, length);
  if (signs.plus != 0) return WriteTwoPlaces(s, signs.plus, kPlusForm);
  s.locationLabel = kPlaceEqualsLabel;
  if (signs.equals != 0) return WriteTwoPlaces(s, signs.equals, kEqualsForm);
  s.locationLabel = kPlaceHyphenLabel;
  if (signs.hyphen != 0) return WriteHyphenForm(s, signs.hyphen);
  WriteComponent(s, s.placeAux);
}

}  // namespace

Next AnalysePlace(LineState& s) {
  s.locationLabel = kPlaceLabel;
  LogLine(s.out, kPlaceStart);
  CutAtClosingParenthesis(s, s.placeAux);
  const int64_t length = Length(s.placeAux);
  WritePlace(s, length);
  // Exactly the auxiliary goes: a cut by the length measured before the clean-up of this pass
  // would keep its last characters and lose or invent the components after it.
  CutFront(s, length);
  return s.rest.empty() ? Next::kEndOfLine : Next::kAnalyseAgain;
}

}  // namespace udcsplit
